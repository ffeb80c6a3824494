/*
 * Implements each entry of the service table as a free function over the one instance: it takes
 * the instance's mutex, logs a text line for calls that act (start, save, select, split and the
 * like) and answers from the outputs and nodes a test configured. record does not lock, so every
 * caller holds the mutex first. Queries such as numOutputs, readInfo or isAlive leave no line.
 * Tests configure through the setters, hand table() to the code under test, then inspect calls()
 * or outputs(), copies taken under the lock.
 */
#include "FakeTrellNet.h"

#include <cstdio>
#include <cstring>

namespace {

FakeTrellNet& fake() { return FakeTrellNet::instance(); }

typedef std::lock_guard<std::mutex> Guard;

// Builds the recorded text; line("SplitDevice", 0, 4) gives "SplitDevice 0 4".
std::string line(const char* name, long long a) { return std::string(name) + " " + std::to_string(a); }
std::string line(const char* name, long long a, long long b) { return line(name, a) + " " + std::to_string(b); }

// These read the lists without locking, so they are only called with the mutex already held.
bool validOutput(int i) { return i >= 0 && i < (int)fake().outputList.size(); }
bool validNode(int i) { return i >= 0 && i < (int)fake().nodeList.size(); }

// Packs one value: trell-net id ORed in unshifted, 34 from bit 32 (the manufacturerId output()
// sets), output number from bit 40, segment from bit 48; device 5, output 2, segment 1 gives 5 |
// 34<<32 | 2<<40 | 1<<48.
uint64_t uniqueIdOf(const TrellNetInfo& i) {
    return i.trellNetId | 34ull << 32 | (uint64_t)i.outputNumber << 40 | (uint64_t)i.segmentNumber << 48;
}

void start() {
    Guard g(fake().mutex);
    fake().running = true;
    fake().record("Start");
}
void stop() {
    Guard g(fake().mutex);
    fake().running = false;
    fake().record("Stop");
}
// The bitmap is ignored; only the call is recorded.
void sendBitmap(CBitMap*) {
    Guard g(fake().mutex);
    fake().record("SendBitMapToPanels");
}
int numOutputs() {
    Guard g(fake().mutex);
    return (int)fake().outputList.size();
}
int readInfo(int i, TrellNetInfo* info) {
    Guard g(fake().mutex);
    // Copies the whole info, ids included; -1 for a bad index or a null pointer.
    if (!validOutput(i) || !info) return -1;
    *info = fake().outputList[i].info;
    return 0;
}
int updateInfo(int i, TrellNetInfo* info) {
    Guard g(fake().mutex);
    // Recorded before the index is checked, so a rejected call still shows in calls().
    fake().record(line("UpdateTrellNetInfo", i));
    if (!validOutput(i) || !info) return -1;
    TrellNetInfo& o = fake().outputList[i].info;
    // Only placement fields are taken over; ids, segment, unique id and device size keep the
    // fake's values.
    o.sizeX = info->sizeX, o.sizeY = info->sizeY, o.centerX = info->centerX, o.centerY = info->centerY;
    o.rotation = info->rotation, o.flipVertical = info->flipVertical, o.flipHorizontal = info->flipHorizontal;
    return 0;
}
int loadMapping(const char* path) {
    Guard g(fake().mutex);
    // A null path is recorded as "LoadMapping " with nothing after the space.
    fake().record(std::string("LoadMapping ") + (path ? path : ""));
    return 0;
}
int outputWidth() {
    Guard g(fake().mutex);
    return fake().mappingWidth;
}
int outputHeight() {
    Guard g(fake().mutex);
    return fake().mappingHeight;
}
int saveMapping(const char*) {
    Guard g(fake().mutex);
    fake().record("SaveMapping");
    // Answers the configured saveResult, so a test can make saving fail.
    return fake().saveResult;
}
const char* ipAddress(int) { return "10.77.0.10"; }
int deviceNames(int i, TrellNetNames* names) {
    Guard g(fake().mutex);
    if (!names || !validOutput(i)) return -1;
    // Zeroed first so every string is terminated; snprintf cuts a name longer than its field.
    memset(names, 0, sizeof *names);
    snprintf(names->manufacturer, sizeof names->manufacturer, "Zandrel");
    snprintf(names->name, sizeof names->name, "%s", fake().outputList[i].name.c_str());
    return 0;
}
int getDivisor(int i) {
    Guard g(fake().mutex);
    return validOutput(i) ? fake().outputList[i].divisor : 0;
}
int setDivisor(int i, int count) {
    Guard g(fake().mutex);
    // Recorded and answered 0 even for a bad index, which then changes nothing.
    fake().record(line("SetNumOfOutputs", i, count));
    if (validOutput(i)) fake().outputList[i].divisor = count;
    return 0;
}
void selectOutput(int i) {
    Guard g(fake().mutex);
    fake().record(line("SelectDeviceOutput", i));
}
void addSelectOutput(int i) {
    Guard g(fake().mutex);
    fake().record(line("AddSelectDeviceOutput", i));
}
void unselectOutput(int i) {
    Guard g(fake().mutex);
    fake().record(line("UnselectDeviceOutput", i));
}
void unselectOutputs() {
    Guard g(fake().mutex);
    fake().record("UnselectDevicesOutputs");
}
// Never reports a selection, whatever was selected.
int isSelected(int) { return 0; }
int blinkCounters() {
    Guard g(fake().mutex);
    fake().record("UpdateSelectionBlinkCounters");
    // Answers are consumed from the front: with {2, 0, 5} the calls return 2, 0, 5, then 0 for
    // good.
    std::vector<int>& answers = fake().blinkAnswers;
    if (answers.empty()) return 0;
    int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}
int isAlive(int i) {
    Guard g(fake().mutex);
    return validOutput(i) && fake().outputList[i].alive ? 1 : 0;
}
void selectionMode(int mode) {
    Guard g(fake().mutex);
    fake().record(line("SetSelectionMode", mode));
}
void clearDevices() {
    Guard g(fake().mutex);
    fake().record("ClearDeviceList");
    // Only the outputs go; nodes, mapping size and recorded calls stay.
    fake().outputList.clear();
}
int numInterfaces() {
    Guard g(fake().mutex);
    return (int)fake().nodeList.size();
}
int interfaceNames(int i, TrellNetNames* names) {
    // Touches no fake state, hence no lock.
    if (!names) return -1;
    memset(names, 0, sizeof *names);
    snprintf(names->manufacturer, sizeof names->manufacturer, "ADJ");
    snprintf(names->name, sizeof names->name, "Force %d", i);
    return 0;
}
int interfaceDescription(int i, TrellNetInterfaceDecription* d) {
    Guard g(fake().mutex);
    if (!d || !validNode(i)) return -1;
    const FakeTrellNet::Node& node = fake().nodeList[i];
    *d = TrellNetInterfaceDecription{node.id, 3, (uint32_t)node.widths.size(), 1, 0, 1};
    return 0;
}
int interfaceFormat(int i, TrellNetInterfaceFormat* f) {
    Guard g(fake().mutex);
    if (!f || !validNode(i)) return -1;
    *f = TrellNetInterfaceFormat{2, fake().nodeList[i].groupSize};
    return 0;
}
int interfaceFormatIndex(int, int index, TrellNetInterfaceFormatDesciption* f) {
    if (!f) return -1;
    memset(f, 0, sizeof *f);
    // The format id is the index plus one, so index 0 describes format 1.
    f->formatId = (uint32_t)index + 1;
    snprintf(f->description, sizeof f->description, "format %d", index + 1);
    return 0;
}
int setOutputState(int i, int output, TrellNetInterfaceOutputState* s) {
    Guard g(fake().mutex);
    if (!s || !validNode(i)) return -1;
    FakeTrellNet::Node& node = fake().nodeList[i];
    // Recorded once the node is valid but before the output is checked, so an out-of-range output
    // still appears in calls().
    fake().record("SetInterfaceOutputIndexState " + std::to_string(i) + " " + std::to_string(output) + " " +
                  std::to_string(s->width) + " " + std::to_string(s->formatId));
    if (output < 0 || output >= (int)node.widths.size()) return -1;
    node.widths[output] = s->width;
    // Outputs share one format per group: with groupSize 4, output 6 sets formats[1]; a group past
    // the end of formats changes only the width.
    const size_t group = (size_t)output / node.groupSize;
    if (group < node.formats.size()) node.formats[group] = s->formatId;
    return 0;
}
int getOutputState(int i, int output, TrellNetInterfaceOutputState* s) {
    Guard g(fake().mutex);
    if (!s || !validNode(i)) return -1;
    const FakeTrellNet::Node& node = fake().nodeList[i];
    if (output < 0 || output >= (int)node.widths.size()) return -1;
    memset(s, 0, sizeof *s);
    s->width = node.widths[output];
    s->height = 1;
    const size_t group = (size_t)output / node.groupSize;
    // A group past the end of formats reads as format 1.
    s->formatId = group < node.formats.size() ? node.formats[group] : 1;
    return 0;
}
// Cuts the output's window at pixel at, as the plug-in does; like it, answers 1
// also when the cut is not possible.
int splitDevice(int i, int at) {
    Guard g(fake().mutex);
    // Recorded before any check, so refused cuts appear in calls() too.
    fake().record(line("SplitDevice", i, at));
    if (!validOutput(i)) return 1;
    std::vector<FakeTrellNet::Output>& list = fake().outputList;
    // A copy, because list[i] is changed below while the original width and sizeX are still needed
    // for the ratio.
    FakeTrellNet::Output first = list[i];
    if (at <= 0 || at >= first.info.deviceWidth) return 1;
    FakeTrellNet::Output second = first;
    second.info.deviceWidth = first.info.deviceWidth - at;
    second.info.segmentNumber = first.info.segmentNumber + 1;
    // Integer math keeps sizeX proportional to LEDs: sizeX 2560 over width 10 cut at 4 gives 1024
    // for the first part and 1536 for the second.
    second.info.sizeX = first.info.sizeX / first.info.deviceWidth * second.info.deviceWidth;
    second.info.uniqueId = uniqueIdOf(second.info);
    list[i].info.deviceWidth = at;
    list[i].info.sizeX = first.info.sizeX / first.info.deviceWidth * at;
    // Later segments of the same output move up by one, so segment numbers stay consecutive, and
    // their unique ids are rebuilt to match.
    for (size_t k = (size_t)i + 1; k < list.size(); ++k)
        if (list[k].info.outputId == first.info.outputId) {
            ++list[k].info.segmentNumber;
            list[k].info.uniqueId = uniqueIdOf(list[k].info);
        }
    // The new part sits right after the one it was cut from.
    list.insert(list.begin() + i + 1, second);
    return 1;
}
int serverStateAnswer() {
    Guard g(fake().mutex);
    return fake().serverState;
}

}  // namespace

FakeTrellNet& FakeTrellNet::instance() {
    // A function-local static, built on the first call; C++ makes that construction thread-safe.
    static FakeTrellNet net;
    return net;
}

// Restores the same defaults as the header's member initializers.
void FakeTrellNet::reset() {
    Guard g(mutex);
    outputList.clear();
    nodeList.clear();
    callList.clear();
    blinkAnswers.clear();
    serverState = 1;
    saveResult = 0;
    mappingWidth = 320;
    mappingHeight = 240;
    running = false;
}

TrellNetService FakeTrellNet::table() {
    TrellNetService t;
    // Zeroing first leaves any entry not assigned below null.
    memset(&t, 0, sizeof t);
    t.version = kTrellNetServiceVersion;
    t.Start = start;
    t.Stop = stop;
    t.SendBitMapToPanels = sendBitmap;
    t.GetNumOutputs = numOutputs;
    t.ReadTrellNetInfo = readInfo;
    t.UpdateTrellNetInfo = updateInfo;
    t.LoadMapping = loadMapping;
    t.GetOutputWidth = outputWidth;
    t.GetOutputHeight = outputHeight;
    t.SaveMapping = saveMapping;
    t.GetIPAddress = ipAddress;
    t.GetDeviceNames = deviceNames;
    t.GetNumOfOutputs = getDivisor;
    t.SetNumOfOutputs = setDivisor;
    t.SelectDeviceOutput = selectOutput;
    t.AddSelectDeviceOutput = addSelectOutput;
    t.UnselectDeviceOutput = unselectOutput;
    t.UnselectDevicesOutputs = unselectOutputs;
    t.IsOutputSelected = isSelected;
    t.UpdateSelectionBlinkCounters = blinkCounters;
    t.IsDeviceAlive = isAlive;
    t.SetSelectionMode = selectionMode;
    t.ClearDeviceList = clearDevices;
    t.GetNumInterfaces = numInterfaces;
    t.GetInterfaceNames = interfaceNames;
    t.GetInterfaceOutputDescription = interfaceDescription;
    t.GetInterfaceFormatMainDescription = interfaceFormat;
    t.GetInterfaceFormatIndexDescription = interfaceFormatIndex;
    t.SetInterfaceOutputIndexState = setOutputState;
    t.GetInterfaceOutputIndexState = getOutputState;
    t.SplitDevice = splitDevice;
    t.TrellNetServerState = serverStateAnswer;
    return t;
}

TrellNetInfo FakeTrellNet::output(uint32_t device, int number, int segment, int width, int height, bool mapped) {
    TrellNetInfo i;
    memset(&i, 0, sizeof i);
    i.trellNetId = device;
    i.manufacturerId = 34;
    // Device times 100 plus number: device 5, output 2 gives 502.
    i.outputId = (int64_t)device * 100 + number;
    i.outputNumber = number;
    i.segmentNumber = segment;
    i.uniqueId = uniqueIdOf(i);
    i.deviceWidth = width;
    i.deviceHeight = height;
    // Unmapped outputs keep sizeX and sizeY 0 from the memset; mapped ones get 256 per LED, so
    // width 10 gives 2560.
    if (mapped) {
        i.sizeX = width * 256;
        i.sizeY = height * 256;
    }
    return i;
}

void FakeTrellNet::setOutputs(const std::vector<Output>& list) {
    Guard g(mutex);
    outputList = list;
}
void FakeTrellNet::setNodes(const std::vector<Node>& list) {
    Guard g(mutex);
    nodeList = list;
}
void FakeTrellNet::setServerState(int state) {
    Guard g(mutex);
    serverState = state;
}
void FakeTrellNet::setSaveResult(int result) {
    Guard g(mutex);
    saveResult = result;
}
void FakeTrellNet::setMappingSize(int width, int height) {
    Guard g(mutex);
    mappingWidth = width;
    mappingHeight = height;
}
void FakeTrellNet::setBlinkAnswers(const std::vector<int>& answers) {
    Guard g(mutex);
    blinkAnswers = answers;
}
std::vector<FakeTrellNet::Output> FakeTrellNet::outputs() {
    Guard g(mutex);
    return outputList;
}
// count, called and indexOf scan this copy, so they never hold the mutex while comparing.
std::vector<std::string> FakeTrellNet::calls() {
    Guard g(mutex);
    return callList;
}
// A prefix match: "UpdateTrellNetInfo 1" also counts "UpdateTrellNetInfo 12".
int FakeTrellNet::count(const std::string& prefix) {
    int n = 0;
    for (const std::string& c : calls())
        if (c.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}
bool FakeTrellNet::called(const std::string& call) { return indexOf(call) >= 0; }
int FakeTrellNet::indexOf(const std::string& call) {
    std::vector<std::string> list = calls();
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k] == call) return (int)k;
    return -1;
}
// Clears only the record; outputs, nodes and settings stay.
void FakeTrellNet::clearCalls() {
    Guard g(mutex);
    callList.clear();
}
