// The panel "Input Reference from Project Window" of the read-mapping dialogs: a titled group box
// showing the name of the project item taken as the reference, shortened in the middle when it
// does not fit. A dialog hides it when the reference comes from a file instead; the saved reference
// builds (PersistentReferenceDatabaseDialog) place it.
#pragma once

#include "Main/UIExtensions/DialogKit.h"

#include <cstdint>
#include <string>

class ProjectWindowReferenceSequence {
public:
    // The box at (left, top) of the parent, width x height; the name's line inside it, 10 from its
    // left edge and 25 below its top, 20 narrower than the box and 20 tall.
    ProjectWindowReferenceSequence(CView* parent, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                   std::int32_t left, std::int32_t top, const std::string& name);
    virtual ~ProjectWindowReferenceSequence() = default;
    ProjectWindowReferenceSequence(const ProjectWindowReferenceSequence&) = delete;
    ProjectWindowReferenceSequence& operator=(const ProjectWindowReferenceSequence&) = delete;

    // Hides the box and the name.
    virtual void Hide();
    // Whether the group box is shown (a dialog asks before it takes the reference from the project).
    bool IsShown();

    const std::string& GetName() const { return text.text; }
    CGroupBox& GetBox() { return box; }
    EllidedText& GetText() { return text; }

private:
    CGroupBox box;
    // A sibling of the box in the parent, drawn over it; Hide hides both.
    EllidedText text;
};
