#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QUndoCommand>

class Sequence;

// The programming sequence deleted. Its redo keeps a copy of the sequence of
// that moment, the deck cells holding it and its thumbnail; its undo puts them
// back and selects the sequence.
class DeleteSequenceCommand : public QUndoCommand {
public:
    DeleteSequenceCommand();
    ~DeleteSequenceCommand() override;
    void undo() override;
    void redo() override;

private:
    void restoreCells(const std::string& name);
    void restoreThumbnail();

    std::unique_ptr<Sequence> deleted;
    // (bank, cell)
    std::vector<std::pair<unsigned short, unsigned short>> cells;
    std::string thumbnailPath;
    // Empty when the sequence had no thumbnail.
    std::optional<QByteArray> thumbnail;
};
