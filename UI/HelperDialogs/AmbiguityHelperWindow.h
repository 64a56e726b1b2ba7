// The ambiguity helper: a small tool window, always on top, that lists the IUPAC ambiguity codes.
#pragma once

#include "UI/Application/ActivePath.h"

#include <QTextEdit>

#include <boost/shared_ptr.hpp>

class AmbiguityHelperWindow : public AuxiliaryWindow {
public:
    explicit AmbiguityHelperWindow(ActivePathItem* parent);
    const QTextEdit& text() const { return codes; }

private:
    QTextEdit codes;
};

boost::shared_ptr<AuxiliaryWindow> makeAmbiguityHelperWindow(ActivePathItem* parent);
