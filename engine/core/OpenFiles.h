#pragma once

// The process's open files. Each playing video holds one, and the window
// system needs some of its own (a connection that passes descriptors, shared
// memory): media may not take the last ones, or the window stops answering.
namespace OpenFiles {

// Descriptors kept free for the program itself and the window system; at a
// small limit a quarter of it.
constexpr long kReserve = 128;
long reserveFor(long limit);

// Raises the soft limit of open files to the hard limit, whatever plug-ins
// load later. Answers the soft limit in force afterwards.
long raiseSoftLimit();

// Descriptors open in this process now; the limit itself when not even the
// count can be taken.
long countOpen();

// Whether count more descriptors may be taken for a media file without
// eating into the reserve. Safe from any thread.
bool mayOpen(int count = 1);

}  // namespace OpenFiles
