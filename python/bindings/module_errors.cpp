// The module's exceptions, all under tolvane.Error, and its warnings.
#include <pybind11/pybind11.h>

#include "tolvane_bindings.h"

namespace py = pybind11;

namespace tolvane {

namespace {

// These names must match the ones addErrors registers, because raiseModuleError looks the class up
// on the module by the string returned here. A kind without a case is raised as the base class
// Error.
const char* exceptionName(ModuleFailure kind) {
  switch (kind) {
    case ModuleFailure::ImageHeld: return "ImageHeldError";
    case ModuleFailure::JournalPending: return "JournalPendingError";
    case ModuleFailure::Image: return "ImageError";
    case ModuleFailure::ReadOnly: return "ReadOnlyError";
    case ModuleFailure::Write: return "WriteError";
  }
  return "Error";
}

// PyErr_NewExceptionWithDoc hands back a new reference, so reinterpret_steal takes it over without
// counting it again; the module attribute then holds a reference of its own.
py::object newException(py::module_& module, const char* name, py::handle base, const char* doc) {
  std::string qualified = std::string("tolvane.") + name;
  py::object type = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base.ptr(), nullptr));
  module.attr(name) = type;
  return type;
}

}  // namespace

// Error comes first because the other classes take it as their base, which lets a script catch
// them together with "except tolvane.Error".
void addErrors(py::module_& module) {
  py::object error = newException(module, "Error", PyExc_Exception,
                                  "Every failure of the module: the image cannot be read or written as asked.");
  newException(module, "ImageHeldError", error,
               "An editor has the image open (its process is .process, 0 when not known); close it first.");
  newException(module, "JournalPendingError", error,
               "A journal of a change that did not finish lies beside the image; opening the image in the editor "
               "puts it back as it was.");
  newException(module, "ImageError", error,
               "The image is missing, not a regular file, not an image, or its tables are damaged.");
  newException(module, "ReadOnlyError", error, "save() on an image opened without write=True.");
  newException(module, "WriteError", error,
               "The image refused the write (no backup, no room for the journal, a refused stretch of data); it "
               "keeps its old bytes.");
}

void raiseModuleError(const ModuleError& error) {
  // The class is fetched from the module at the time of the raise, so addErrors must have run
  // before the first failure.
  py::object type = py::module_::import("tolvane").attr(exceptionName(error.kind));
  py::object instance = type(error.text);
  // Only ImageHeldError gets a process attribute; it has to be set on the instance before the
  // raise.
  if (error.kind == ModuleFailure::ImageHeld) instance.attr("process") = error.process;
  // Order matters: error_already_set picks up the Python error that is pending when it is
  // constructed.
  PyErr_SetObject(type.ptr(), instance.ptr());
  throw py::error_already_set();
}

// A nonzero result means that the script's warning filters turned the warning into an exception.
// It is passed on, so the caller is left at this point.
void warnUser(const std::string& text) {
  if (PyErr_WarnEx(PyExc_UserWarning, text.c_str(), 2) != 0) throw py::error_already_set();
}

}  // namespace tolvane
