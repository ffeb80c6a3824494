#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QWidget>

namespace Ui {
class TrellForceLEDGroup;
}
class TrellForceLEDOutputWidget;
class TrellForceNodeFormat;
class TrellForceNodeGroup;

// One LED group of a TrellForce node: its LED format, chosen from the formats
// the node offers, and one output widget per output, two to a column.
class TrellForceLEDGroupWidget : public QWidget {
    Q_OBJECT
public:
    TrellForceLEDGroupWidget(QWidget* parent, unsigned int groupNumber, const TrellForceNodeGroup* group,
                             const std::vector<TrellForceNodeFormat>* formats);
    ~TrellForceLEDGroupWidget() override;

    // From a newer copy of the node; never reported back as an edit.
    void updateGroup(const TrellForceNodeGroup* group, const std::vector<TrellForceNodeFormat>* formats);
    TrellForceLEDOutputWidget* outputWidget(unsigned int outputNumber) const;

signals:
    void notifyOutputLengthChanged(uint groupNumber, uint groupKey, uint outputNumber, uint length);
    void notifyGroupProtocolChanged(uint groupNumber, uint formatId);

public slots:
    void outputLengthChanged(uint groupKey, uint outputNumber, uint length);
    void groupProtocolChanged(int comboIndex);
    uint getNumberOfOutputs();

private:
    void addFormat(const TrellForceNodeFormat& format);
    void selectFormat(unsigned int formatId);

    unsigned int groupNumber;
    std::unique_ptr<Ui::TrellForceLEDGroup> form;
    std::map<unsigned int, TrellForceLEDOutputWidget*> outputWidgets;
};
