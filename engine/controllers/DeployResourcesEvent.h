/*
 * An event that carries the archive location, the destination folder and the resources version,
 * under whatever signal it is built with. The constructor copies all three values, and nothing
 * changes them afterwards. The getters return references, which stay valid for as long as the
 * event does.
 */
#pragma once

#include <string>

#include "core/Event.h"

// A resources archive to unpack into a folder, and the version it brings.
class DeployResourcesEvent : public Event {
public:
    DeployResourcesEvent(Signal signal, const std::string& resourcesArchiveLocation,
                         const std::string& resourcesFolderPath, int resourcesVersion)
        : Event(signal),
          resourcesArchiveLocation(resourcesArchiveLocation),
          resourcesFolderPath(resourcesFolderPath),
          resourcesVersion(resourcesVersion) {}

    const std::string& getResourcesArchiveLocation() const { return resourcesArchiveLocation; }
    const std::string& getResourcesFolderPath() const { return resourcesFolderPath; }
    int getResourcesVersion() const { return resourcesVersion; }

private:
    std::string resourcesArchiveLocation;
    std::string resourcesFolderPath;
    int resourcesVersion;
};
