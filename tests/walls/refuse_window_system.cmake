# Runs the window-system wall of the configure step over one source (cmake -P): fails as the configure step would.
include(${WALLS})
tolvane_refuse_window_system_headers(${QT_INCLUDE_ROOT} ${SOURCE})
