/*
 * Distributes the layout's width among rows or its height among columns. Two triggers lead to the
 * same sharing code: a child's completion event, and a size change arriving through
 * updateChildrenWidth or updateChildrenHeight. Each run starts from the current sizes and flags of
 * the children, so it can be repeated as they complete one by one.
 */
#include "orvex/ui/elements/layout/Layout.h"

#include "orvex/events/LayoutEventType.h"
#include "orvex/ui/elements/layout/Column.h"
#include "orvex/ui/elements/layout/Row.h"
#include "orvex/ui/elements/property/PropertyName.h"

namespace orvex::ui::elements::layout {

using events::LayoutEventType;

Layout::Layout() {
    signProperty(property::PropertyName::DIRECTION, this, &Layout::applyDirection);
    onAddedToStage(this, &Layout::addedToStage);
}

// Any text other than the two signs leaves the direction as it was.
void Layout::applyDirection(const std::string& value) {
    if (value == "-")
        direction_ = DIRECTION_HORIZONTAL;
    if (value == "|")
        direction_ = DIRECTION_VERTICAL;
}

void Layout::addedToStage(events::OVEvent&) {
    // Both requests are attached whatever the direction is, and their handlers share without
    // checking it.
    attachEvent(LayoutEventType::ATTEMPT_UPDATE_ROW_WIDTH, this, &Layout::rowCompleted);
    attachEvent(LayoutEventType::ATTEMPT_UPDATE_COLUMN_HEIGHT, this, &Layout::columnCompleted);
}

void Layout::rowCompleted(events::OVEvent&) {
    shareWidth();
}

void Layout::columnCompleted(events::OVEvent&) {
    shareHeight();
}

// Rows divide the width in a horizontal layout; in a vertical one the width is handled by the base
// class.
void Layout::updateChildrenWidth() {
    if (direction_ == DIRECTION_HORIZONTAL) {
        shareWidth();
    } else {
        Element::updateChildrenWidth();
    }
}

void Layout::updateChildrenHeight() {
    if (direction_ == DIRECTION_VERTICAL) {
        shareHeight();
    } else {
        Element::updateChildrenHeight();
    }
}

// The first pass counts automatic rows and subtracts fixed widths; the second assigns and places.
// With a width of 800, a fixed row of 200 and then two automatic ones, 600 is left, each gets 300,
// and x becomes 0, 200 and 500.
void Layout::shareWidth() {
    int automatic = 0;
    double free = width();
    for (int i = 0; i < numChildren(); ++i) {
        auto* row = dynamic_cast<Row*>(getChildAt(i));
        if (!row)
            continue;
        if (row->autoWidth()) {
            ++automatic;
        } else {
            free -= row->width();
        }
    }
    // With no automatic row the division would be by zero, and with fixed rows filling the width
    // the share would be negative; both cases give 0.
    double share = automatic > 0 && free > 0 ? free / automatic : 0;
    double total = 0;
    for (int i = 0; i < numChildren(); ++i) {
        auto* row = dynamic_cast<Row*>(getChildAt(i));
        if (!row)
            continue;
        row->setWidth(row->autoWidth() ? share : row->width());
        row->setX(total);
        total += row->width();
    }
}

void Layout::shareHeight() {
    int automatic = 0;
    double free = height();
    for (int i = 0; i < numChildren(); ++i) {
        auto* column = dynamic_cast<Column*>(getChildAt(i));
        if (!column)
            continue;
        if (column->autoHeight()) {
            ++automatic;
        } else {
            free -= column->height();
        }
    }
    double share = automatic > 0 && free > 0 ? free / automatic : 0;
    double total = 0;
    for (int i = 0; i < numChildren(); ++i) {
        auto* column = dynamic_cast<Column*>(getChildAt(i));
        if (!column)
            continue;
        column->setHeight(column->autoHeight() ? share : column->height());
        column->setY(total);
        // The height is read back after setHeight, so the next column starts where this one
        // actually ends.
        total += column->height();
    }
}

}  // namespace orvex::ui::elements::layout
