// A check box that calls a function with its new state when clicked, for owners that react to
// the box directly instead of through a command. A box made without a function throws
// std::bad_function_call on a click, after its value has changed.
#pragma once

#include "Main/Framework/CControl.h"

#include <functional>
#include <string>

class FunctionCheckBox : public CCheckBox {
public:
    FunctionCheckBox() = default;
    // Titles keep their first 255 characters.
    void InitFunctionCheckBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                              std::int32_t v, const std::string& title, bool initiallyChecked,
                              std::function<void(bool)> onClick);
    void DoGoodClick(short part) override;

private:
    std::function<void(bool)> onClick_;
};
