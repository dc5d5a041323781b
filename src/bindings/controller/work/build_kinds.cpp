/*
 * Both lookups scan the twelve-row table from the front; a kind without a row ends in a fault, an
 * unmatched name in a null pointer the caller must test.
 */
#include "bindings/controller/work/build_kinds.h"

#include "game/fault.h"

namespace orlix::bindings {

const BuildKind& build_kind(EntityKind kind) {
  for (const BuildKind& entry : kBuildKinds) {
    if (entry.kind == kind) return entry;
  }
  fault("no builder bot builds entity kind {}", static_cast<int>(kind));
}

const BuildKind* build_kind_named(std::string_view value) {
  for (const BuildKind& entry : kBuildKinds) {
    if (entry.value == value) return &entry;
  }
  return nullptr;
}

}  // namespace orlix::bindings
