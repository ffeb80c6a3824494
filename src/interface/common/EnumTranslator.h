#pragma once

#include <QObject>
#include <QString>

#include "model/ControlMappingTypes.h"
#include "model/DeckID.h"
#include "model/Message.h"

// The display texts of the numbers the engine reports: user messages, the
// control-taken feedback, mappable controls, decks and the LED-network lamp.
// Texts are translated in the context "QObject".
class EnumTranslator : public QObject {
public:
    EnumTranslator() = default;

    QString translateMessage(Message message) const;
    QString translateFeedbackMessage(FeedbackMessage message) const;
    QString translateComponent(ControlMappableComponent component) const;
    QString translateDeck(const DeckID& deck) const;
    // The resource path of the status lamp; empty for an unknown colour.
    QString getTrellNetStatusIcon(int32_t networkColor) const;
};
