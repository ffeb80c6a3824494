/*
 * Shows the project's sequences in a combo with cached thumbnails and turns button clicks into
 * posts to the engine; the replies come back through handleEvent and change the widgets. Creating
 * and renaming are round trips: a click posts a request, the reply shows or confirms an editor,
 * and only then is the name posted. The grid resolution is kept both in the combo and in the
 * SequenceGridSize singleton, and each change is followed by a post of the new grid dimensions.
 * Combo refills and programmatic selections block signals so they post no selection of their own.
 */
#include "sequence/SequenceMenu.h"

#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>

#include "common/CommandEvent.h"
#include "common/DeleteSequenceCommand.h"
#include "common/EnginePost.h"
#include "common/HoverHelp.h"
#include "common/ModalDialogs.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Sequence.h"
#include "model/SequenceFiles.h"
#include "model/VisualDimension.h"
#include "sequence/SequenceGridSize.h"
#include "sequence/SequenceMenuEventListener.h"
#include "services/ApplicationService.h"
#include "services/PersistanceService.h"
#include "ui_SequenceMenu.h"
#include "preview/StyledBackground.h"

namespace {

const char* const kComboStyle =
    "color : #c4c4c6;background-color : #3C3C3B;selection-background-color : gray;margin-top: 0px;"
    "margin-bottom: 0px;border: 1px solid black; font: 14px;font-weight: bold;";
const int kResolutions = 4;
// The values shown in the resolution combo; a combo index is the index SequenceGridSize takes.
const int kCellsPerBeat[kResolutions] = {1, 2, 4, 8};

SequenceGridSize& grid() { return T_StaticSingleton<SequenceGridSize>::Instance(); }
ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }

}  // namespace

SequenceMenu::SequenceMenu(QWidget* parent)
    : QWidget(parent), ui(new Ui::menu), listener(std::make_shared<SequenceMenuEventListener>(this)) {
    ui->setupUi(this);
    // Both name editors stay hidden until a reply from the engine shows one of them.
    for (QWidget* hidden : {static_cast<QWidget*>(ui->newSeqLineEdit), static_cast<QWidget*>(ui->renameSeqLineEdit),
                            static_cast<QWidget*>(ui->pushButtonOkNewSeq), static_cast<QWidget*>(ui->pushButtonCancelNewSeq),
                            static_cast<QWidget*>(ui->pushButtonOkRenameSeq),
                            static_cast<QWidget*>(ui->pushButtonCancelRenameSeq)})
        hidden->hide();
    ui->pmBeatCombo->setStyleSheet(kComboStyle);
    ui->cueCombo->setStyleSheet(kComboStyle);
    connect(ui->pushButtonAddSeq, &QPushButton::clicked, this, &SequenceMenu::addSequence);
    connect(ui->pushButtonRemoveSeq, &QPushButton::clicked, this, &SequenceMenu::deleteSequence);
    connect(ui->pushButtonRenameSeq, &QPushButton::clicked, this, &SequenceMenu::renameSequence);
    connect(ui->pushButtonOkNewSeq, &QPushButton::clicked, this, &SequenceMenu::newSequenceBtnClicked);
    connect(ui->pushButtonCancelNewSeq, &QPushButton::clicked, this, &SequenceMenu::cancelNewSequenceBtnClicked);
    connect(ui->pushButtonOkRenameSeq, &QPushButton::clicked, this, &SequenceMenu::renameSequenceBtnClicked);
    connect(ui->pushButtonCancelRenameSeq, &QPushButton::clicked, this, &SequenceMenu::cancelRenameSequenceBtnClicked);
    connect(ui->pushButtonDuplicate, &QPushButton::clicked, this, &SequenceMenu::duplicateSequenceClicked);
    // The index, not the text: a new thumbnail on the current entry changes no selection.
    connect(ui->cueCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { currentIndexChanged(ui->cueCombo->itemText(index)); });
    connect(ui->newSeqLineEdit, &QLineEdit::returnPressed, this, &SequenceMenu::newSequenceBtnClicked);
    connect(ui->renameSeqLineEdit, &QLineEdit::returnPressed, this, &SequenceMenu::renameSequenceBtnClicked);
    // Hover help for these widgets comes from eventFilter; the destructor removes the filter from
    // the same list.
    for (QWidget* watched : {static_cast<QWidget*>(ui->cueCombo), static_cast<QWidget*>(ui->pushButtonAddSeq),
                             static_cast<QWidget*>(ui->pushButtonRemoveSeq), static_cast<QWidget*>(ui->pushButtonRenameSeq),
                             static_cast<QWidget*>(ui->pushButtonDuplicate), static_cast<QWidget*>(ui->pmBeatCombo)})
        watched->installEventFilter(this);
    fillBeatCombo();
    // activated fires only on a user choice, so the index set in applyCellsPerBeat posts nothing
    // back.
    connect(ui->pmBeatCombo, &QComboBox::activated, this, &SequenceMenu::updateCellsPerBeat);
    // A signal emitted from another thread is queued by the default connection, so the slot runs
    // on this object's thread.
    connect(this, &SequenceMenu::callUpdateSequenceIcon, this, &SequenceMenu::updateSequenceIcon);
}

SequenceMenu::~SequenceMenu() {
    for (QWidget* watched : {static_cast<QWidget*>(ui->cueCombo), static_cast<QWidget*>(ui->pushButtonAddSeq),
                             static_cast<QWidget*>(ui->pushButtonRemoveSeq), static_cast<QWidget*>(ui->pushButtonRenameSeq),
                             static_cast<QWidget*>(ui->pushButtonDuplicate), static_cast<QWidget*>(ui->pmBeatCombo)})
        watched->removeEventFilter(this);
}

void SequenceMenu::fillBeatCombo() {
    // The previous blocked state is kept and restored, so a caller that already blocks signals
    // stays blocked.
    const bool blocked = ui->pmBeatCombo->blockSignals(true);
    // Read before clear, so a retranslation refills the texts and keeps the chosen resolution.
    const int current = ui->pmBeatCombo->currentIndex();
    ui->pmBeatCombo->clear();
    ui->pmBeatCombo->addItem(tr("1 cell/beat"), kCellsPerBeat[0]);
    ui->pmBeatCombo->addItem(tr("2 cells/beat"), kCellsPerBeat[1]);
    ui->pmBeatCombo->addItem(tr("4 cells/beat"), kCellsPerBeat[2]);
    ui->pmBeatCombo->addItem(tr("8 cells/beat"), kCellsPerBeat[3]);
    if (current >= 0) ui->pmBeatCombo->setCurrentIndex(current);
    ui->pmBeatCombo->blockSignals(blocked);
}

// ---------------------------------------------------------------- events

void SequenceMenu::handleEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    switch (event->getSignal()) {
    case SequenceThumbnailReady:
        // From a thumbnail thread: the icon is set on the GUI thread.
        Q_EMIT callUpdateSequenceIcon();
        break;
    case SequenceNames:
        if (auto names = std::dynamic_pointer_cast<GenericListEvent<std::string>>(event))
            showSequenceNames(names->getList());
        break;
    // The reply to newSequenceBtnClicked: the name in the editor is posted only now.
    case ShowNewSequenceEditor:
        createSequence();
        break;
    // Blocked so showing the engine's selection does not post SelectSequence back.
    case CurrentSequenceIndex:
        if (auto index = std::dynamic_pointer_cast<GenericEvent<int>>(event)) {
            const bool blocked = ui->cueCombo->blockSignals(true);
            ui->cueCombo->setCurrentIndex(index->getData());
            ui->cueCombo->blockSignals(blocked);
        }
        break;
    // The reply to renameSequenceBtnClicked.
    case ShowRenameSequenceEditor:
        confirmRename();
        break;
    // The reply to addSequence: the proposed name opens the new-sequence editor.
    case SequenceNameProposal:
        if (auto name = std::dynamic_pointer_cast<GenericEvent<std::string>>(event)) showNameProposal(name->getData());
        break;
    case CellsPerBeatIndex:
        if (auto index = std::dynamic_pointer_cast<GenericEvent<int>>(event)) applyCellsPerBeat(index->getData());
        break;
    case DeleteSequenceConfirmed:
        deleteConfirmed();
        break;
    case LanguageChanged:
        ui->retranslateUi(this);
        // The combo texts are added in code, so retranslateUi does not reach them and
        // fillBeatCombo redoes them.
        fillBeatCombo();
        break;
    // DeleteSequenceCancelled is subscribed to but needs nothing here.
    default:
        break;
    }
}

QIcon SequenceMenu::thumbnail(const QString& path) {
    const QFileInfo file(path);
    // A missing file gives an empty icon and leaves the cache as it is.
    if (!file.isFile()) return QIcon();
    const QDateTime modified = file.lastModified();
    auto cached = thumbnails.constFind(path);
    // A hit needs the same modification time, so a rewritten thumbnail is read again.
    if (cached != thumbnails.constEnd() && cached->modified == modified) return cached->icon;
    QImage image(path);
    // The thumbnails are stored bottom row first.
    QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image.mirrored(false, true)));
    // An unreadable image is cached as an empty icon too, until the file changes.
    thumbnails.insert(path, CachedIcon{modified, icon});
    return icon;
}

void SequenceMenu::showSequenceNames(const std::vector<std::string>& names) {
    auto persistence = services().getPersistanceService();
    // Without the persistence service the folder is empty and no entry gets a thumbnail.
    const std::string folder = persistence ? persistence->createAndGetCurrentSequenceFolder() : std::string();
    // Blocked so clearing and refilling do not post a selection for each change of index.
    const bool blocked = ui->cueCombo->blockSignals(true);
    ui->cueCombo->clear();
    for (const std::string& name : names) {
        const QString text = QString::fromStdString(name);
        // A name containing '/' gets no thumbnail; only plain names are joined to the folder.
        const bool fileName = !folder.empty() && name.find('/') == std::string::npos;
        const QString picture = QString::fromStdString(folder + name + kThumbnailFileExtension);
        ui->cueCombo->addItem(fileName ? thumbnail(picture) : QIcon(), text);
    }
    ui->cueCombo->blockSignals(blocked);
}

void SequenceMenu::updateSequenceIcon() {
    std::shared_ptr<Application> application = services().getApplication();
    Sequence* sequence = application ? application->getProgrammingCue() : nullptr;
    if (!sequence) return;
    // The entry is found by the exact, case-sensitive sequence name; with no such entry nothing
    // changes.
    const int entry = ui->cueCombo->findText(QString::fromStdString(sequence->getName()), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry < 0) return;
    ui->cueCombo->setItemIcon(entry, thumbnail(QString::fromStdString(sequence->getSequenceThumbnail())));
}

void SequenceMenu::applyCellsPerBeat(int index) {
    // Only 0..3 are taken, so an out-of-range report leaves combo and grid as they were.
    if (index < 0 || index >= kResolutions) return;
    ui->pmBeatCombo->setCurrentIndex(index);
    // The resolution stored with the project is the one the grid is drawn in.
    grid().setCellsPerBeatIndex(index);
    // After the mode change that reported it is over, when the controllers listen.
    QMetaObject::invokeMethod(this, [this] { postGridDimensions(); }, Qt::QueuedConnection);
}

// Reads the singleton, so it must run after setCellsPerBeatIndex for the new values to go out.
void SequenceMenu::postGridDimensions() {
    EnginePost::post(new GenericEvent<VisualDimension>(
        SequenceGridDimensions,
        VisualDimension(grid().getCellNumberDivider(), grid().getCellWidth(), grid().getCellHeight())));
}

// ---------------------------------------------------------------- slots

void SequenceMenu::addSequence() { EnginePost::post(RequestNewSequenceName); }

// Sends only the request; the name is read in createSequence when the engine answers.
void SequenceMenu::newSequenceBtnClicked() { EnginePost::post(ShowNewSequenceEditor); }

void SequenceMenu::renameSequenceBtnClicked() { EnginePost::post(ShowRenameSequenceEditor); }

void SequenceMenu::duplicateSequenceClicked() { EnginePost::post(DuplicateSequence); }

// Clearing the text means anything that reads the editor must do so before this call.
void SequenceMenu::hideNewEditor() {
    ui->pushButtonOkNewSeq->hide();
    ui->pushButtonCancelNewSeq->hide();
    ui->newSeqLineEdit->hide();
    ui->newSeqLineEdit->clear();
}

void SequenceMenu::hideRenameEditor() {
    ui->pushButtonOkRenameSeq->hide();
    ui->pushButtonCancelRenameSeq->hide();
    ui->renameSeqLineEdit->hide();
    ui->renameSeqLineEdit->clear();
}

void SequenceMenu::cancelNewSequenceBtnClicked() { hideNewEditor(); }

void SequenceMenu::cancelRenameSequenceBtnClicked() { hideRenameEditor(); }

// Starts from the current name and closes the other editor, so only one editor is open at a time.
void SequenceMenu::renameSequence() {
    ui->renameSeqLineEdit->setText(ui->cueCombo->currentText());
    ui->renameSeqLineEdit->show();
    ui->pushButtonOkRenameSeq->show();
    ui->pushButtonCancelRenameSeq->show();
    hideNewEditor();
    ui->renameSeqLineEdit->setFocus(Qt::OtherFocusReason);
}

void SequenceMenu::showNameProposal(const std::string& name) {
    ui->newSeqLineEdit->setText(QString::fromStdString(name));
    ui->newSeqLineEdit->show();
    ui->pushButtonOkNewSeq->show();
    ui->pushButtonCancelNewSeq->show();
    hideRenameEditor();
    ui->newSeqLineEdit->setFocus(Qt::OtherFocusReason);
}

void SequenceMenu::createSequence() {
    // Read before hideNewEditor, which clears the field.
    const std::string name = ui->newSeqLineEdit->text().toStdString();
    hideNewEditor();
    EnginePost::post(new GenericEvent<std::string>(CreateSequence, name));
    EnginePost::post(UpdateSequenceThumbnail);
}

void SequenceMenu::confirmRename() {
    // Posted before hideRenameEditor, which clears the field.
    EnginePost::post(new GenericEvent<std::string>(RenameSequence, ui->renameSeqLineEdit->text().toStdString()));
    hideRenameEditor();
}

void SequenceMenu::deleteSequence() {
    const QMessageBox::StandardButton answer =
        ModalDialogs::message(QMessageBox::Question, nullptr, tr("Zandrel Lumivane"),
                              tr("Do you really want to delete this sequence?"), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // The flag is up only while this post runs; deleteConfirmed acts only when it sees it up,
        // so a DeleteSequenceConfirmed reaching it at any other time deletes nothing.
        deletionAsked = true;
        EnginePost::post(DeleteSequenceConfirmed);
        deletionAsked = false;
    } else {
        EnginePost::post(DeleteSequenceCancelled);
    }
}

void SequenceMenu::deleteConfirmed() {
    if (!deletionAsked) return;
    // Reset at once, so one question allows at most one deletion.
    deletionAsked = false;
    // A refused deletion (the user is told why) leaves the history as it is.
    std::shared_ptr<ApplicationService> sequences = services().getApplicationService();
    if (!sequences || !sequences->acceptsActiveSequenceRemoval()) return;
    // The edits of the deleted sequence go; the deletion itself can be undone.
    // The stack adds the command after its redo, so the clear that selecting
    // the next sequence asks for during the redo leaves it on the stack.
    EnginePost::post(ClearUndoStack);
    postCommand(new DeleteSequenceCommand());
}

void SequenceMenu::currentIndexChanged(QString name) {
    // Posts the entry's text as the name; the engine does the switching.
    EnginePost::post(new GenericEvent<std::string>(SelectSequence, name.toStdString()));
}

void SequenceMenu::updateCellsPerBeat(int index) {
    // Not range-checked here: the combo has four entries, and the grid falls back to row 1 for any
    // other index.
    grid().setCellsPerBeatIndex(index);
    EnginePost::post(new GenericEvent<int>(SetCellsPerBeat, index));
    // Posted at once, where applyCellsPerBeat queues it.
    postGridDimensions();
}

// ---------------------------------------------------------------- input

bool SequenceMenu::eventFilter(QObject* watched, QEvent* event) {
    QString text;
    // Only the watched widgets get a help text; for other objects text stays null and no help
    // follows.
    if (watched == ui->cueCombo)
        text = tr("Select a sequence from the list of saved sequences.");
    else if (watched == ui->pushButtonAddSeq)
        text = tr("Add new sequence.");
    else if (watched == ui->pushButtonRemoveSeq)
        text = tr("Remove the active sequence from the list.");
    else if (watched == ui->pushButtonRenameSeq)
        text = tr("Rename the active sequence.");
    else if (watched == ui->pmBeatCombo)
        text = tr("Select the resolution for the sequence grid in beats.");
    else if (watched == ui->pushButtonDuplicate)
        text = tr("Duplicate selected cue.");
    if (!text.isNull()) HoverHelp::follow(event, text);
    // The base filter returns false, so the event still reaches the widget.
    return QWidget::eventFilter(watched, event);
}

void SequenceMenu::keyPressEvent(QKeyEvent* event) {
    // Escape closes both editors only while one of them has focus, and is passed on either way.
    if (event->key() == Qt::Key_Escape && (ui->newSeqLineEdit->hasFocus() || ui->renameSeqLineEdit->hasFocus())) {
        hideNewEditor();
        hideRenameEditor();
    }
    QWidget::keyPressEvent(event);
}

void SequenceMenu::paintEvent(QPaintEvent*) { StyledBackground::paint(this); }
