#include "common/DeleteSequenceCommand.h"

#include <QFile>
#include <QSaveFile>

#include "common/EnginePost.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "model/DeckID.h"
#include "model/Sequence.h"
#include "model/SequenceCellMappingEvent.h"
#include "services/ApplicationService.h"
#include "services/DeckService.h"

namespace {

// The largest picture the decks show (4096 x 4096, four bytes a pixel) with
// room for its header: anything larger is no thumbnail of ours.
const qint64 kMaxThumbnailBytes = 4096LL * 4096 * 4 + 4096;

ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }
Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

std::optional<QByteArray> readThumbnail(const std::string& path) {
    if (path.empty()) return std::nullopt;
    QFile file(QString::fromStdString(path));
    if (!file.exists()) return std::nullopt;
    if (file.size() > kMaxThumbnailBytes) {
        trace().UserError("Thumbnail %s is too large to be kept; undoing the deletion will not bring it back",
                          path.c_str());
        return std::nullopt;
    }
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.read(kMaxThumbnailBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxThumbnailBytes) {
        trace().UserError("Thumbnail %s could not be read; undoing the deletion will not bring it back: %s",
                          path.c_str(), file.errorString().toLocal8Bit().constData());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

DeleteSequenceCommand::DeleteSequenceCommand() = default;

DeleteSequenceCommand::~DeleteSequenceCommand() = default;

void DeleteSequenceCommand::undo() {
    EnginePost::log("DeleteSequenceCommand undo");
    std::shared_ptr<Application> application = services().getApplication();
    if (!application || !deleted) return;
    const std::string name = deleted->getName();
    // The last sequence is never deleted: a refused deletion undone must not
    // leave two sequences of one name, nor hand the cells and the picture to
    // the one that stayed.
    if (!application->getSequenceByName(name)) {
        auto* restored = new Sequence(*deleted);
        application->addCue(restored);
        application->setProgrammingCue(restored);
        restoreThumbnail();
        restoreCells(name);
        // The decks' pictures and the cell menus' sequence lists are read anew.
        EnginePost::post(DeckThumbnailsReady);
    }
    EnginePost::post(SaveSequence);
    EnginePost::post(new GenericEvent<std::string>(SelectSequence, name));
}

void DeleteSequenceCommand::redo() {
    EnginePost::log("DeleteSequenceCommand redo");
    std::shared_ptr<Application> application = services().getApplication();
    Sequence* programming = application ? application->getProgrammingCue() : nullptr;
    deleted.reset(programming ? new Sequence(*programming) : nullptr);
    cells.clear();
    thumbnailPath.clear();
    thumbnail.reset();
    if (programming) {
        if (auto decks = services().getDeckService()) cells = decks->getDeckBankCellsOfSequence(programming);
        if (auto sequences = services().getApplicationService())
            thumbnailPath = sequences->getActiveSequenceThumbnailPath();
        thumbnail = readThumbnail(thumbnailPath);
    }
    EnginePost::post(SequenceDeleted);
}

void DeleteSequenceCommand::restoreCells(const std::string& name) {
    std::shared_ptr<DeckService> decks = services().getDeckService();
    for (const auto& [bank, cell] : cells) {
        if (decks && decks->getSequenceMappedTo(bank, cell)) {
            trace().UserLog("Bank %d cell %d keeps the sequence it holds now, not '%s'", bank, cell, name.c_str());
            continue;
        }
        // Through the performance controller, in every mode: it saves the
        // project and has the decks rebuild their cells and cell menus. Both
        // decks play the one grid.
        EnginePost::post(new SequenceCellMappingEvent(MapSequenceToCell, bank, cell, name, DECK_A));
    }
}

void DeleteSequenceCommand::restoreThumbnail() {
    if (!thumbnail || thumbnailPath.empty()) return;
    // A reader never sees half a picture: written beside it, then renamed over.
    QSaveFile file(QString::fromStdString(thumbnailPath));
    if (!file.open(QIODevice::WriteOnly) || file.write(*thumbnail) != thumbnail->size() || !file.commit()) {
        trace().UserError("Thumbnail %s could not be written back: %s", thumbnailPath.c_str(),
                          file.errorString().toLocal8Bit().constData());
    }
}
