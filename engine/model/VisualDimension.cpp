/*
 * The default geometry is one for the divider, the width and the height; the other constructor
 * stores its values unchecked.
 */
#include "model/VisualDimension.h"

VisualDimension::VisualDimension() : cellNumberDivider(1), cellWidth(1), cellHeight(1) {}

VisualDimension::VisualDimension(int cellNumberDivider, int cellWidth, int cellHeight)
    : cellNumberDivider(cellNumberDivider), cellWidth(cellWidth), cellHeight(cellHeight) {}
