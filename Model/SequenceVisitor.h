// The double dispatch over the two kinds of sequence.
#pragma once

namespace HXModel {

class Contig;
class Fragment;

class SequenceVisitor {
public:
    virtual ~SequenceVisitor() = default;
    virtual void visit(Contig& contig) const = 0;
    virtual void visit(Fragment& fragment) const = 0;
};

} // namespace HXModel
