// The optional preferences file: which interface the discovery uses, how much is logged.

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

#include "Server/TrellNetMappingFile.h"
#include "Server/TrellNetServer.h"
#include "log/TrellNetLog.h"

// Writes folder/Trell-Net.xml into buffer, truncating it if it does not fit. A null folder gives
// /Trell-Net.xml, and the answer is 1 in every case.
int GetPreferencePath(char* buffer, size_t size, const char* folder) {
    if (buffer && size > 0) snprintf(buffer, size, "%s/Trell-Net.xml", folder ? folder : "");
    return 1;
}

void TrellServer::readPreferences(const char* folder) {
    if (!folder || !folder[0]) return;
    char path[1024];
    // A path that snprintf had to truncate is never opened, so a long folder name means no
    // preferences are read.
    if (snprintf(path, sizeof path, "%s/Trell-Net.xml", folder) >= (int)sizeof path) return;
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, path, "Preferences", kTrellMaxPreferencesFileSize)) return;
    const TiXmlElement* root = doc.FirstChildElement("Preferences");
    if (!root) return;
    if (const TiXmlElement* e = root->FirstChildElement("SelectedInterface")) {
        if (const char* index = e->Attribute("index")) {
            // A negative index becomes a large unsigned value, so the single upper bound rejects
            // it too. For example, -1 is logged and ignored.
            const unsigned i = (unsigned)atoi(index);
            if (i < (unsigned)kTrellMaxInterfaces) {
                // This only ever sets the flag. An interface that is already selected stays
                // selected.
                interfaces_[i].selected = 1;
            } else {
                TrellNetLog("Preferences: interface index %s ignored\n", index);
            }
        }
    }
    if (const TiXmlElement* e = root->FirstChildElement("Logging")) {
        int verbose = 0;
        // verbose_ keeps its current value when the attribute is missing or is not an integer.
        if (e->QueryIntAttribute("verbose", &verbose) == TIXML_SUCCESS) verbose_ = verbose;
    }
}
