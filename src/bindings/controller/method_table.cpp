/*
 * Turns the rows of controller_methods() into the PyMethodDef array that the class is made with.
 * Each row's signature gives the name and the doc text, and whichever of its two function pointers
 * is set decides the calling convention.
 */
#include "bindings/controller/method_table.h"

#include <span>
#include <vector>

namespace orlix::bindings {

std::string method_doc(const Signature& signature) {
  std::string doc = std::string(signature.method) + "($self";
  if (signature.takes_arguments()) doc += ", " + std::string(signature.text);
  return doc + ")\n--\n\n";
}

std::string function_doc(const Signature& signature) {
  return std::string(signature.method) + "(" + std::string(signature.text) + ")\n--\n\n";
}

PyMethodDef* controller_method_defs() {
  // Built once; the class keeps pointers into both for the life of the process.
  static std::vector<std::string> docs;
  static std::vector<PyMethodDef> defs;
  if (defs.empty()) {
    const std::span<const MethodEntry> methods = controller_methods();
    docs.reserve(methods.size());  // the texts stay where the definitions point
    for (const MethodEntry& entry : methods) {
      const char* doc = docs.emplace_back(method_doc(*entry.signature)).c_str();
      if (entry.noargs != nullptr) {
        defs.push_back({entry.signature->method.data(), entry.noargs, METH_NOARGS, doc});
      } else {
        // The keyword form has another C signature than PyCFunction, so it passes through a
        // neutral function pointer type; METH_FASTCALL | METH_KEYWORDS tells Python how to call
        // it.
        defs.push_back({entry.signature->method.data(),
                        reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(entry.fastcall)),
                        METH_FASTCALL | METH_KEYWORDS, doc});
      }
    }
    defs.push_back({nullptr, nullptr, 0, nullptr});
  }
  return defs.data();
}

}  // namespace orlix::bindings
