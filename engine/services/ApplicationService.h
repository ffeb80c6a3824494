#pragma once

#include <memory>
#include <string>

class Application;
class Sequence;

// The operations the interface, the controllers and the sequence service use on
// the project name, the grid resolution and the programming sequence.
class ApplicationService {
public:
    explicit ApplicationService(const std::shared_ptr<Application>& application) : application(application) {}
    virtual ~ApplicationService() = default;

    virtual std::string getCurrentProjectName() = 0;
    virtual void setCurrentProjectName(std::string name) = 0;
    virtual int getApplicationCellsPerBeatIndex() = 0;
    virtual Sequence* getActiveProgrammingSequence() = 0;
    // The sequence of that name, or the first one, becomes the programming sequence.
    virtual void setActiveProgrammingSequenceByName(std::string name) = 0;
    // Empty when there is no programming sequence.
    virtual std::string getActiveSequenceName() = 0;
    // Whether the programming sequence may be deleted: not when there is none or
    // it is the last one, and then the user is told so.
    virtual bool acceptsActiveSequenceRemoval() = 0;
    // Refuses as above; deletes the programming sequence, its deck cells and its
    // files otherwise.
    virtual void removeActiveSequence() = 0;
    // The thumbnail file of the programming sequence, the one its deletion
    // removes; empty when there is no such file name.
    virtual std::string getActiveSequenceThumbnailPath() = 0;
    // Deletes every sequence (not their files); no sequence is programmed after.
    virtual void removeAllSequences() = 0;

protected:
    std::shared_ptr<Application> application;
};
