#pragma once

#include "ParamRelatorio.h"

#include <string>

namespace zandoval {

// The object name of the parameters panel's control that holds a layout
// option (the suite's component name: "ComboBox15" for the lines per page),
// by which tests find it. Throws std::out_of_range for a field no control
// holds.
const std::string& nomeDoControle(std::string LayoutListagem::*campo);

} // namespace zandoval
