#pragma once
// Line protection relay records: the setting list, measurements and reports.

namespace gl {

struct T_BHPARAM {
};

struct T_BHMEASURE {
};

struct T_BHREPORT {
};

// Protection screen state kept with the device.
struct BhScreenState {
    int Page = 0;
};

}  // namespace gl
