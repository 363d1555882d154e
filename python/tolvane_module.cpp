// The extension module `tolvane`, as Python imports it from <build>/python or Debian's dist-packages.
#include <pybind11/pybind11.h>

#include "tolvane_bindings.h"

PYBIND11_MODULE(tolvane, module) { tolvane::addTolvaneBindings(module); }
