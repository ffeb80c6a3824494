#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Server/TrellInterServerSynchronizer.h"
#include "Server/TrellNetFirmware.h"
#include "Server/TrellNetSampler.h"
#include "Server/TrellNetServerPool.h"
#include "Server/TrellNetTypes.h"
#include "bitmap.h"
#include "log/TrellNetLog.h"

// The pixel budget, about 8.4 million LEDs: a whole subnet of multi-output nodes
// (210 host numbers x 31 outputs x 600 LEDs, 3.9 million) and the largest plain
// node (4.2 million) besides. Its buffers take some 32 MiB.
constexpr uint64_t kTrellDefaultPixelBudget = 8u << 20;

// The one object of the plug-in that knows the LED network: its nodes, their
// windows on the output frame, their TCP connections and the server's identity.
// It has no lock and starts no thread; its caller serialises every call.
class TrellServer {
public:
    explicit TrellServer(const char* preferencesFolder);
    ~TrellServer();
    TrellServer(const TrellServer&) = delete;
    TrellServer& operator=(const TrellServer&) = delete;

    // Core.
    void clearDevices();
    void releasePixelBuffers(int node);
    void readDevicesMessages();
    void updateDevices(const CBitMap* frame);
    void updateDevices(const CBitMap* frame, int selectionMode);
    void idleInterServerCommunications() { synchronizer_.idleMessages(); }
    TrellInterServerSynchronizer& synchronizer() { return synchronizer_; }
    const char* hostName() const { return host_name_; }
    int verbose() const { return verbose_; }
    // Reads "Trell-Net.xml" from the folder: the selected interface and the log level.
    void readPreferences(const char* folder);
    void setServerName(const char* name);
    const char* serverName() const { return server_name_; }
    TrellServerPool& getServerPool() { return server_pool_; }
    void allowStreaming(int allowed);
    void status(int& nodes, int& connected, int& recent) const;

    void selectDeviceOutput(int output);
    void addSelectDeviceOutput(int output);
    void unselectDeviceOutput(int output);
    void unselectDevicesOutputs();
    int isOutputSelected(int output) const;
    int updateSelectionBlinkCounters();
    int isDeviceOutputAlive(int output) const;
    void setSelectionMode(int mode) { selection_mode_ = mode; }

    int getNumPhysicalDevices() const { return num_devices_; }
    int isDeviceReady(int node) const;
    int isDeviceOutputReady(int output) const;
    void askDeviceInfos() {}
    void startConnection(int node);
    void endConnection(int node);

    // Output list and mapping space.
    int getNumOutputs() const;
    bool getDeviceIndex(int output, int& node, int& window) const;
    // While kept, the output list (and the interface list) is built once and
    // reused by the lookups (otherwise each one walks every window of every
    // node). Only a caller that changes nothing between lookups may keep it;
    // false drops it.
    void keepOutputIndex(bool keep);
    void setMappingGlobals(const TrellMappingGlobals& globals);
    void initSamplingWindow(int node, int window, int count);
    void calcOutputWindowFromXMLDatas(int node, int window);
    void calcOutputWindowFromXMLDatas(int output);
    // Orders the outputs by unique id (ascending); getSortIndex(k) is then the
    // output index of the k-th output in that order, -1 beyond it.
    void sortDevices();
    int getSortIndex(int k) const;
    // Places the output on grid cell (row, column) of rows x columns cells laid
    // over the whole mapping space: its window and its placement record.
    void setOutputWindow(int output, int row, int rows, int column, int columns);

    // Discovery.
    void sendDiscoveryMessage();
    int readOneBroadcastReply();
    void processDiscoveryReply(int interface, const sockaddr_in& from, int length);
    // Processes a datagram received elsewhere (forwarded by another server, or a
    // test) as if it had arrived on that interface; datagrams longer than the
    // discovery buffer are dropped.
    void processDatagram(int interface, const sockaddr_in& from, const uint8_t* data, int length);
    void setupPixelDatas(int node);
    // Replies forwarded by another server (message 1008), each checked as if it
    // had arrived here.
    void parseDiscoveryPostProcessFromAnotherServer(const uint8_t* message, uint32_t length);
    // How long after a discovery request the replies are forwarded (microseconds).
    void setDiscoveryForwardDelay(int64_t us) { discovery_forward_delay_ = us; }
    void read2DMapping(int node, const uint8_t* message, int length);
    // Reads every waiting reply, 100 times over with 10 ms between the rounds
    // (about a second); nothing while the sockets are not ready.
    void readDiscoveryReply();
    // 1 when the two replies come from the same node (device and manufacturer ids).
    static int compareDevice(const trellnet::DiscoveryReply& reply, const trellnet::DiscoveryReply& other);
    // A copy of a received datagram (a reply and its records) that the caller
    // owns and frees; null when it cannot be made.
    static uint8_t* duplicateDevice(const uint8_t* reply, int length);
    // Broadcasts the "present" of the current frame number without advancing it.
    void broadcastPresentMessage();

    // Networking.
    int initSocket();
    int detectNetworkInterfaces();
    int setBroadcastAddressFromBSD(int port);
    uint32_t GetPlatformSubnetMask(uint32_t address);
    uint32_t GetSubnetMask(uint32_t address);
    uint32_t GetBroadcastAddress(uint32_t address);
    static int iptype(uint32_t address);
    int findInterface(uint32_t address) const;
    void openInterfaceSocket(int interface);
    int openInterfacesSockets();
    void closeInterfacesSockets();
    static int SetupBroadcastSocket(int socket);
    static int SetSocketNonBlocking(int socket);
    int broadcastMessage(const uint8_t* data, int length, int type);
    int openConnection(int node);
    // Completes a connection started without waiting; 1 connected, 0 still
    // waiting, -1 failed (the attempt is dropped).
    int continueConnection(int node);
    // Ends the node's connection: with the close message when everything sent
    // on it is on the wire, else with a reset, so that the node never completes
    // a frame after that frame's "present".
    void closeConnection(int node);
    // Sends a whole message, or remembers its unsent tail (see TrellDevice).
    void sendBuffer(int node, const uint8_t* message, int length);
    // Sends what is left of a partial message. True when nothing is left.
    bool finishPendingSend(int node);
    // Whether everything given to the node's connection has left this machine.
    bool nodeFlushed(int node) const;
    void readDeviceMessages(int node);
    void PlatformlistInterfaces();
    static int GetLastSocketError();
    static void TrellNetCloseSocket(int socket);

    // Output table (flat list of every output window of every node).
    int64_t getDeviceOutputID(int output) const;
    // 0 when the output is unknown or its ids do not fit the packing.
    uint64_t getOutputUniqueID(int output) const;
    bool outputUniqueIdFits(int output) const;
    uint32_t getDeviceOutputTrellNetID(int output) const;
    uint32_t getOutputManufacturerID(int output) const;
    int getNumOfOutputs(int output) const;
    int setNumOfOutputs(int output, int count);
    void getOutputDeviceSize(int output, int& w, int& h) const;
    void getDeviceOutputName(int output, char* text, int size) const;
    // The output's node name, "scanning network..." before its first reply; empty for an unknown output.
    std::string getDeviceOutputName(int output) const;
    void getDeviceOutputManufacturerString(int output, char* text, int size) const;
    static void manufacturerIDString(int id, char* text, int size);
    const char* getOutputSourceAddress(int output);
    int getDeviceOutputPosition(int output, const TrellDeviceSetUp& setup);
    int setDeviceOutputPosition(int output, TrellDeviceSetUp& setup) const;
    // False when the output is unknown or cannot be split there.
    bool splitDevice(int output, int at);
    void insertSegment(int node, int window);
    void deleteSegment(int node, int window);
    void checkWindowsSortOrder(int node);
    // Device and manufacturer id of a node: its reply's, else its first window's; 0 for no node.
    uint32_t getTrellNetDeviceID(int node) const;
    uint32_t getTrellNetManufacturerID(int node) const;
    uint32_t deviceIdOf(int node) const { return getTrellNetDeviceID(node); }
    uint32_t manufacturerIdOf(int node) const { return getTrellNetManufacturerID(node); }
    // Output index of the output with that unique id, -1 when none has it.
    int findDeviceIndexForUniqueID(int64_t uniqueId) const;
    // Output index of the output with that output id on a node of that
    // manufacturer, -1 when none (output ids repeat across manufacturers).
    int findDeviceIndex(int64_t outputId, int manufacturerId) const;
    // Output number on its node (the window's for a multi-output node, the
    // window index otherwise) and segment number; 0 for an unknown output.
    int getDeviceOutputNum(int output) const;
    int getOutputSegmentNum(int output) const;
    // How the output's node divides its buffer among its windows: 1 bands of
    // rows, 0 blocks of columns (any non-zero value sets 1); 0 for an unknown output.
    int outputIsHorizontalSplit(int output) const;
    void outputSetHorizontalSplit(int output, int split);
    // Index of the node's window with that output and segment, -1 when none.
    int findWindowIndex(int node, int output, int segment) const;
    // "Pixel Format - Red 8 bits - ..." from the node's reply; empty for no node.
    void getPixelFormatDescriptionString(int node, char* text, int size) const;

    // Mapping elements: one output window, one multi-output node.
    void addDeviceFromXML(const TrellDeviceSetUp& setup);
    void addInterfaceFromXML(const TrellInterfaceSetUp& setup);
    void initInterfaceOutputs(int node, const TrellInterfaceSetUp& setup);
    void copyInterfaceSetup(int iface, TrellInterfaceSetUp& setup) const;
    // A mapping from another server replaces every placement.
    void clearPlacements();
    void recalcFirstWindows();
    void addTemplateFromXML(const TrellTemplateSetUp& setup);
    void clearTemplates() { templates_.clear(); }
    int getNumTemplates() const { return (int)templates_.size(); }
    const TrellTemplateSetUp& templateAt(int i) const { return templates_[(size_t)i]; }
    // Stores the record at `index`, appending zeroed entries until the table
    // reaches it (up to the table's limit); a negative index does nothing.
    void getTemplate(int index, const TrellTemplateSetUp& setup);
    // Copies entry `index` out; false (and the record untouched) when there is none.
    bool setTemplate(int index, TrellTemplateSetUp& setup) const;
    // Templates whose inactive mark (the first byte of the record's last four) is clear.
    int getNumActiveTemplates() const;
    // Index of the first template with that id, -1 when none.
    int findTemplate(int id) const;
    // Removes entry `index`; the later ones move down.
    void deleteTemplate(int index);
    int mappingWidth() const { return mapping_width_; }
    int mappingHeight() const { return mapping_height_; }
    int filterMode() const { return filter_mode_; }
    int ipServer() const { return ip_server_; }

    // TrellForce nodes ("interfaces": nodes with an outputs record, in table order).
    void checkTrellForce(int node, const uint8_t* datagram, int length);
    void setTrellForceOutput(int node, const uint8_t* record, uint32_t length);
    void setTrellForceFormat(int node, const uint8_t* record, uint32_t length);
    uint32_t getDroppedFrameCounterForOutput(int node) const;
    int getNumInterfaces() const;
    int getInterfaceIndex(int iface) const;
    void getInterfaceName(int iface, char* text, int size) const;
    // The node name, "scanning network..." before its first reply; empty for an unknown index.
    std::string getInterfaceName(int iface) const;
    void getInterfaceManufacturerString(int iface, char* text, int size) const;
    int getInterfaceOutputDescription(int iface, uint32_t& manufacturer, uint32_t& device, uint32_t& outputs,
                                      uint32_t& major, uint32_t& minor, uint32_t& type) const;
    int getInterfaceFormatDescription(int iface, uint32_t& numFormats, uint32_t& groupSize) const;
    int getInterfaceFormatIndexDescription(int iface, int index, uint32_t& formatId, char* text, int size) const;
    int getInterfaceOutputIndexState(int iface, uint32_t output, uint32_t& width, uint32_t& height, uint32_t& format,
                                     uint32_t& meanPower, uint32_t& peakPower, uint32_t& state, char* text,
                                     int size) const;
    int setInterfaceOutputIndexState(int iface, uint32_t output, uint32_t width, uint32_t height, uint32_t format);
    static const char* formatDescription(uint32_t formatId);
    void updateOneTrellForce(int node, const CBitMap* frame, int selectionMode);
    // The package offered to nodes of an older version; without one no node is
    // ever sent firmware.
    void setFirmwarePackage(TrellForceFirmwarePackage package) { firmware_ = std::move(package); }
    const TrellForceFirmwarePackage& firmwarePackage() const { return firmware_; }
    // Starts sending the firmware package to the node; the chunks go out over the
    // following frame calls without blocking.
    void sendTrellForceFirmware(int node, char mode);
    // Moves a running firmware update on; true while it is still running.
    bool continueFirmwareUpdate(int node);
    bool firmwareUpdateRunning(int node) const;

    // Address assignment.
    void assignIpAddresses();
    // A free address in the subnet of the node's interface, network order; 0 when none.
    uint32_t getNextFreeIpAddress(int interface);
    void broadcastAssignIpAddress(int node);
    int devicesNeedIpAddresses() const;
    int isIpAddressInUse(uint32_t address) const;
    // The interface whose subnet holds the address (network order), -1 when none.
    int findInterfaceForSubnet(uint32_t address) const;
    // Whether a reply from this address may be taken on this interface.
    bool replyAddressAccepted(int interface, uint32_t address);

    // Read access for the host side and the tests.
    const TrellDevice* device(int node) const {
        return node >= 0 && node < num_devices_ ? &devices_[node] : nullptr;
    }
    TrellDevice* device(int node) { return node >= 0 && node < num_devices_ ? &devices_[node] : nullptr; }
    int numInterfaces() const { return num_interfaces_; }
    const TrellInterface& interfaceAt(int i) const { return interfaces_[i]; }
    int socketsReady() const { return sockets_ready_; }
    uint32_t frameCount() const { return frame_count_; }
    bool presentDue() const { return present_due_ != 0; }
    int broadcastCount() const { return broadcast_count_; }
    uint64_t bootId() const { return boot_id_; }
    int streamingAllowed() const { return streaming_allowed_; }
    void setVerbose(int verbose) { verbose_ = verbose; }
    const TrellSampler& sampler() const { return sampler_; }
    // Lines about faults other machines can repeat (junk datagrams, broken records).
    TrellNetLogLimiter& logLimiter() { return log_limiter_; }
    // LEDs all streamed nodes may have together; nodes past it, in table order,
    // get no connection and no buffers.
    void setPixelBudget(uint64_t pixels) { pixel_budget_ = pixels; }
    uint64_t pixelBudget() const { return pixel_budget_; }
    // The LEDs a node asks buffers for (its grid, its 2D geometry or its outputs).
    uint64_t nodePixelDemand(int node) const;
    // Pixel buffer of a node output (after at least one streamed frame).
    const uint8_t* pixelBuffer(int node, int output) const;

private:
    // Bounds of the pixel buffer allocations.
    uint8_t* getBuffer(int node, int output);
    void allocSimpleBuffer(int node, int output);
    void alloc2DBuffer(int node);
    void fillBufferGeometry(const TrellDevice& d, BufferGeometry& g) const;
    // Appends a cleared node record known only from the mapping; -1 when the table is full.
    int appendMappingNode();
    int findDeviceByIds(uint32_t deviceId, uint32_t manufacturerId) const;
    // The name a node goes by: its reply's, else "scanning network..."; null for no node.
    const char* nodeName(int node) const;
    int addDeviceIfNeeded(const uint8_t* reply, const sockaddr_in& from, int length, int interface,
                          const trellnet::DiscoveryReply& info);
    int findDevice(const trellnet::DiscoveryReply& info) const;
    void initDevice(int node, uint8_t* copy, const sockaddr_in& from, int length, int interface,
                    const trellnet::DiscoveryReply& info);
    void checkExtensionMessages(int node, const uint8_t* datagram, int length);
    void broadcastDiscoveryMessage();
    void discoveryPostProcess();
    bool ensureDiscoveryBuffer();
    bool ensureReceiveBuffer();
    void refreshConnectionsOpen();
    // Broadcasts the owed "present" once every node sent pixels of the frame has
    // all of them on the wire; true when it went (or none was owed).
    bool finishFrame();
    // A frame call while the previous frame is not all on the wire: nothing new
    // goes out; nodes that stay behind too long lose their connection.
    void holdFrame();
    void recordSendError(int node, int result, int error, bool closeIt);
    // Whether the node fits in what is left of the pixel budget this frame.
    bool admitToBudget(int node, uint64_t& used);

    int broadcast_socket_ = -1;
    int listen_socket_ = -1;
    int broadcast_count_ = 0;
    uint32_t first_host_number_ = 40;
    uint32_t end_host_number_ = 250;
    int verbose_ = 0;
    int sockets_ready_ = 0;
    char server_name_[32] = {};
    char host_name_[256] = {};
    TrellInterface interfaces_[kTrellMaxInterfaces] = {};
    int num_interfaces_ = 0;
    char address_text_[64] = {};
    uint8_t* discovery_buffer_ = nullptr;
    int discovery_buffer_size_ = 0;
    int64_t last_discovery_time_ = 0;
    int discovery_post_processed_ = 0;
    std::vector<TrellDevice> devices_;
    int num_devices_ = 0;
    bool keep_output_index_ = false;
    mutable bool output_index_built_ = false;
    // (node, window) of each output, in output order.
    mutable std::vector<std::pair<int, int>> output_index_;
    // The node of each interface, in interface order; kept along with the above.
    mutable bool interface_index_built_ = false;
    mutable std::vector<int> interface_index_;
    void buildInterfaceIndex() const;
    int streaming_allowed_ = 1;
    uint32_t frame_count_ = 0;
    uint64_t boot_id_ = 0;
    int ip_server_ = 0;
    int connections_open_ = 0;
    int mapping_width_ = 256;
    int mapping_height_ = 196;
    int filter_mode_ = 0;
    TrellServerPool server_pool_;
    TrellInterServerSynchronizer synchronizer_;
    std::vector<TrellTemplateSetUp> templates_;
    std::vector<int> sort_order_;
    int64_t discovery_forward_delay_ = 1500000;
    TrellSampler sampler_;
    int selection_mode_ = 0;
    // The "present" of frame_count_ is owed: its pixels are not all on the wire yet.
    int present_due_ = 0;
    // Receive buffer for node TCP messages (device messages, 2D geometries).
    uint8_t* receive_buffer_ = nullptr;
    char source_address_text_[64] = {};
    int table_full_reported_ = 0;
    int rejected_replies_ = 0;
    TrellForceFirmwarePackage firmware_;
    TrellNetLogLimiter log_limiter_;
    uint64_t pixel_budget_ = kTrellDefaultPixelBudget;
};

constexpr int kDiscoveryBufferSize = 102400;
// Frame calls a node may hold a "present" back (its frame not yet all on the
// wire) before its connection is given up.
constexpr int kMaxPendingFrames = 10;
