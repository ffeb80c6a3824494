/*
 * Every overload does nothing, so a visitor overrides only the node kinds it handles.
 */
#include "model/VisualVisitor.h"

void VisualVisitor::visit(Sequence*) {}
void VisualVisitor::visit(Layer*) {}
void VisualVisitor::visit(InternalVideoFile*) {}
void VisualVisitor::visit(PatternFile*) {}
void VisualVisitor::visit(SystemVideoFile*) {}
