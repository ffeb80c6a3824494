/*
 * Builds the panel for one LED group: one output widget per output state of the group, laid out in
 * a grid, and a combo box of the node's formats with the group's format selected. Length edits
 * from the output widgets are passed up with the group number added. A change of combo index is
 * passed up as the format id stored in the item's data. updateGroup refreshes the formats, the
 * selected format and each output's state from a newer copy of the node, with the combo's signals
 * blocked, so it raises no protocol change.
 */
#include "mapping/TrellForceLEDGroupWidget.h"

#include <algorithm>

#include <QStyleFactory>

#include "mapping/TrellForceLEDOutputWidget.h"
#include "model/TrellForceNodeFormat.h"
#include "model/TrellForceNodeGroup.h"
#include "ui_TrellForceLEDGroup.h"

TrellForceLEDGroupWidget::TrellForceLEDGroupWidget(QWidget* parent, unsigned int groupNumber,
                                                   const TrellForceNodeGroup* group,
                                                   const std::vector<TrellForceNodeFormat>* formats)
    : QWidget(parent), groupNumber(groupNumber), form(new Ui::TrellForceLEDGroup) {
    form->setupUi(this);
    // Group numbers are shown counting from 1.
    form->LEDGroupTitle->setText(tr("LED Group ") + QString::number(groupNumber + 1));
    if (group)
        for (const auto& [key, state] : group->getOutputStates()) {
            auto* output = new TrellForceLEDOutputWidget(this, key, &state);
            // Widgets are looked up by the state's output number, not by the grid key. With a
            // repeated output number, the map keeps the first widget, though each one is still
            // placed in the grid.
            outputWidgets.emplace(state.getOutputNumber(), output);
            connect(output, &TrellForceLEDOutputWidget::notifyOutputLengthChanged, this,
                    &TrellForceLEDGroupWidget::outputLengthChanged);
            // Two to a column, even keys on top.
            form->LEDOutputs->addWidget(output, static_cast<int>(key % 2), static_cast<int>(key / 2));
        }
    // The Fusion style is used only if it can be created. Parenting it to the combo box ties its
    // lifetime to the box.
    if (QStyle* style = QStyleFactory::create("Fusion")) {
        style->setParent(form->LEDProtocol);
        form->LEDProtocol->setStyle(style);
    }
    form->LEDProtocol->setStyleSheet(
        "color : rgb(170, 170, 170);background-color : #3C3C3B;selection-background-color : gray;margin-top: "
        "0px;margin-bottom: 0px;border: 1px solid black;font: 11px;padding-left: 5px;padding-right: 5px;");
    if (formats)
        for (const TrellForceNodeFormat& format : *formats) addFormat(format);
    // Connected after the initial fill and selection, so building the list emits no protocol
    // change.
    if (group) selectFormat(group->getFormatID());
    connect(form->LEDProtocol, &QComboBox::currentIndexChanged, this, &TrellForceLEDGroupWidget::groupProtocolChanged);
}

TrellForceLEDGroupWidget::~TrellForceLEDGroupWidget() = default;

void TrellForceLEDGroupWidget::addFormat(const TrellForceNodeFormat& format) {
    // The format id is stored as the item's data; findData and groupProtocolChanged read it back.
    form->LEDProtocol->addItem(QIcon(), QString::fromStdString(format.getDescription()),
                               QVariant::fromValue<uint>(format.getID()));
}

void TrellForceLEDGroupWidget::selectFormat(unsigned int formatId) {
    const int index = form->LEDProtocol->findData(QVariant::fromValue<uint>(formatId));
    // An id that is not in the list leaves the current choice unchanged.
    if (index >= 0) form->LEDProtocol->setCurrentIndex(index);
}

TrellForceLEDOutputWidget* TrellForceLEDGroupWidget::outputWidget(unsigned int outputNumber) const {
    auto found = outputWidgets.find(outputNumber);
    return found == outputWidgets.end() ? nullptr : found->second;
}

uint TrellForceLEDGroupWidget::getNumberOfOutputs() { return static_cast<uint>(outputWidgets.size()); }

void TrellForceLEDGroupWidget::outputLengthChanged(uint groupKey, uint outputNumber, uint length) {
    emit notifyOutputLengthChanged(groupNumber, groupKey, outputNumber, length);
}

void TrellForceLEDGroupWidget::groupProtocolChanged(int comboIndex) {
    emit notifyGroupProtocolChanged(groupNumber, form->LEDProtocol->itemData(comboIndex).toUInt());
}

void TrellForceLEDGroupWidget::updateGroup(const TrellForceNodeGroup* group,
                                           const std::vector<TrellForceNodeFormat>* formats) {
    QComboBox* combo = form->LEDProtocol;
    const bool blocked = combo->blockSignals(true);
    auto offered = [formats](uint id) {
        return formats && std::any_of(formats->begin(), formats->end(),
                                      [id](const TrellForceNodeFormat& format) { return format.getID() == id; });
    };
    // A format the node no longer offers rebuilds the list.
    for (int i = 0; i < combo->count(); ++i)
        if (!offered(combo->itemData(i).toUInt())) {
            combo->clear();
            break;
        }
    if (formats)
        for (const TrellForceNodeFormat& format : *formats)
            if (combo->findData(QVariant::fromValue<uint>(format.getID())) < 0) addFormat(format);
    if (group) selectFormat(group->getFormatID());
    // Restores the earlier blocking state rather than simply unblocking.
    combo->blockSignals(blocked);
    if (!group) return;
    // Output states with no matching widget are skipped; no widgets are added here.
    for (const auto& entry : group->getOutputStates())
        if (TrellForceLEDOutputWidget* output = outputWidget(entry.second.getOutputNumber()))
            output->updateOutputState(&entry.second);
}
