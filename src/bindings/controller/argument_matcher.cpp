/*
 * Sorts a fastcall's flat argument array into one slot per parameter and turns a mismatch into a
 * TypeError. match_arguments does the sorting; the helpers before it build the error texts and
 * leave by throwing, so a caller gets the slots only once the required ones are filled.
 */
#include "bindings/controller/argument_matcher.h"

#include <optional>
#include <string_view>
#include <utility>

#include "bindings/py_convert/py_error.h"

namespace orlix::bindings {

namespace {

std::string_view plural_verb(Py_ssize_t count) { return count == 1 ? "was" : "were"; }

[[noreturn]] void too_many_positional(const Signature& signature, Py_ssize_t given) {
  std::string text = full_method_name(signature) + " takes ";
  // With 1 required of 3 parameters and 4 given, the text reads "takes from 1 to 3 positional
  // arguments but 4 were given"; without optional parameters it names the one count.
  if (signature.required < signature.count) {
    text += "from " + std::to_string(signature.required) + " to ";
  }
  text += std::to_string(signature.count) + " positional arguments but " + std::to_string(given) + " " +
          std::string(plural_verb(given)) + " given";
  raise_error(PyExc_TypeError, text);
}

[[noreturn]] void missing_required(const Signature& signature, const MatchedArgs& matched) {
  std::array<std::string_view, kMaxParams> missing{};
  std::size_t count = 0;
  // Scans every required slot, so that one error names all the gaps and not just the first.
  for (std::size_t i = 0; i < signature.required; ++i) {
    if (matched[i] == nullptr) missing[count++] = signature.params[i].name;
  }
  std::string text = full_method_name(signature) + " missing " + std::to_string(count) +
                     " required positional " + (count == 1 ? "argument" : "arguments") + ": ";
  for (std::size_t i = 0; i < count; ++i) {
    // Two names read "'a' and 'b'", three read "'a', 'b', and 'c'".
    if (i > 0) text += count == 2 ? " and " : (i + 1 == count ? ", and " : ", ");
    text += "'" + std::string(missing[i]) + "'";
  }
  raise_error(PyExc_TypeError, text);
}

// The keyword as UTF-8, or nothing for a str that has no UTF-8 form (a lone
// surrogate): such a keyword names no parameter.
std::optional<std::string_view> keyword_text(PyObject* keyword) {
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(keyword, &size);
  if (utf8 == nullptr) {
    // The encoding error must not stay pending, because the caller raises its own TypeError about
    // this keyword.
    PyErr_Clear();
    return std::nullopt;
  }
  return std::string_view{utf8, static_cast<std::size_t>(size)};
}

// Formatted by the interpreter, so that any keyword can be shown.
[[noreturn]] void unexpected_keyword(const Signature& signature, PyObject* keyword) {
  PyRef text = checked(PyUnicode_FromFormat("%s got an unexpected keyword argument '%U'",
                                            full_method_name(signature).c_str(), keyword));
  PyErrValue::lazy(PyRef::borrow(PyExc_TypeError), std::move(text)).raise();
}

}  // namespace

std::string full_method_name(const Signature& signature) {
  std::string name = signature.owner.empty() ? std::string() : std::string(signature.owner) + ".";
  return name + std::string(signature.method) + "()";
}

MatchedArgs match_arguments(const Signature& signature, PyObject* const* args, Py_ssize_t nargs,
                            PyObject* kwnames) {
  MatchedArgs matched{};
  const auto count = static_cast<Py_ssize_t>(signature.count);
  // Has to come before the copy, which relies on nargs fitting the signature's slots.
  if (nargs > count) too_many_positional(signature, nargs);
  for (Py_ssize_t i = 0; i < nargs; ++i) matched[static_cast<std::size_t>(i)] = args[i];

  const Py_ssize_t keywords = kwnames == nullptr ? 0 : PyTuple_GET_SIZE(kwnames);
  for (Py_ssize_t k = 0; k < keywords; ++k) {
    PyObject* const name = PyTuple_GET_ITEM(kwnames, k);
    const std::optional<std::string_view> keyword = keyword_text(name);
    std::size_t slot = 0;
    if (keyword) {
      while (slot < signature.count && signature.params[slot].name != *keyword) ++slot;
    }
    if (!keyword || slot == signature.count) unexpected_keyword(signature, name);
    // The slot may have been filled by position or by an earlier keyword; both count as a
    // duplicate.
    if (matched[slot] != nullptr) {
      raise_error(PyExc_TypeError,
                  full_method_name(signature) + " got multiple values for argument '" + std::string(*keyword) + "'");
    }
    // Keyword values follow the positional ones in args: with nargs 2, the first keyword's value
    // is args[2].
    matched[slot] = args[nargs + k];
  }

  // Slots from `required` onwards may stay nullptr, which tells the conversion that the argument
  // was omitted.
  for (std::size_t i = 0; i < signature.required; ++i) {
    if (matched[i] == nullptr) missing_required(signature, matched);
  }
  return matched;
}

}  // namespace orlix::bindings
