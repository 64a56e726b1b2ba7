// The panel that shows which project item a read-mapping dialog takes as its reference.
#include "Main/ToolFrontEnds/ProjectWindowReferenceSequence.h"

ProjectWindowReferenceSequence::ProjectWindowReferenceSequence(CView* parent, CBureaucrat* supervisor, SInt16 width,
                                                               SInt16 height, std::int32_t left, std::int32_t top,
                                                               const std::string& name)
    : box(parent, supervisor, width, height, left, top, kSizeFixed, kSizeFixed),
      text(parent, supervisor, SInt16(width - 20), 20, left + 10, top + 25, kSizeFixed, kSizeFixed)
{
    text.text = name;
    text.InvalidateFrame();
    box.SetTitle("Input Reference from Project Window");
}

void ProjectWindowReferenceSequence::Hide()
{
    box.Hide();
    text.Hide();
}

// The box can answer for both, since Hide hides them together.
bool ProjectWindowReferenceSequence::IsShown()
{
    return box.IsShown();
}
