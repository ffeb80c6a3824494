#pragma once

class Sequence;
class Layer;
class InternalVideoFile;
class PatternFile;
class SystemVideoFile;

// Visits one node of a sequence tree; a visitor walks the children itself.
class VisualVisitor {
public:
    virtual ~VisualVisitor() = default;

    virtual void visit(Sequence* sequence);
    virtual void visit(Layer* layer);
    virtual void visit(InternalVideoFile* video);
    virtual void visit(PatternFile* pattern);
    virtual void visit(SystemVideoFile* video);
};
