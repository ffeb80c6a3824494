#pragma once

// Records of the server's node table, shared by the server, the sampler and the tests.

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>

#include "Server/TrellNetProtocol.h"

constexpr int kTrellMaxWindows = 32;
constexpr int kTrellMaxOutputs = 32;
constexpr int kTrellMaxBuffers = 32;
constexpr int kTrellMaxInterfaces = 10;
// Upper bound of the node table: replies beyond it are dropped, so a flood of
// made-up node ids cannot grow the table without end.
constexpr int kTrellMaxDevices = 512;
// LEDs one output of a multi-output node drives at most; such an output is one
// row of LEDs.
constexpr uint32_t kTrellMaxOutputLeds = 600;

// Placement of one output window on the mapping space (1/256 pixel).
struct TrellDeviceSetUp {
    int32_t width, height;
    int32_t center_x, center_y;
    int32_t rotation;
    int32_t vertical_flip;
    int32_t horizontal_flip;
    int32_t device_id;
    int32_t manufacturer_id;
    int32_t output;
    int32_t segment;
    int32_t pixel_width, pixel_height;
    int32_t template_id;
    int32_t template_x, template_y;
};
static_assert(sizeof(TrellDeviceSetUp) == 64, "TrellDeviceSetUp is sixteen int32");

// A grid of like devices placed together (only carried: kept, written and sent on).
struct TrellTemplateSetUp {
    int32_t count_x, count_y;
    int32_t interspace_x, interspace_y;
    int64_t device_id;
    int32_t manufacturer_id;
    int32_t pixel_width, pixel_height;
    int32_t width, height;
    int32_t center_x, center_y;
    int32_t rotation;
    int32_t vertical_flip;
    int32_t horizontal_flip;
    int32_t template_id;
    int32_t unused;
};
static_assert(sizeof(TrellTemplateSetUp) == 72, "TrellTemplateSetUp is 72 bytes");
static_assert(offsetof(TrellTemplateSetUp, device_id) == 16, "template device id at 16");
static_assert(offsetof(TrellTemplateSetUp, template_id) == 64, "template id at 64");

struct TrellMappingGlobals {
    int32_t width;
    int32_t height;
    int32_t filter_mode;
};

// One multi-output node as the mapping file describes it.
struct TrellInterfaceOutputSetUp {
    uint32_t width;  // LEDs
    uint32_t height;
    uint32_t format_id;
    uint32_t mean_power;
    uint32_t peak_power;
    uint32_t state;
    char state_text[16];
};

struct TrellInterfaceSetUp {
    uint32_t device_id;
    uint32_t manufacturer_id;
    uint32_t num_outputs;
    uint32_t major;
    uint32_t minor;
    uint32_t interface_type;
    uint32_t num_formats;
    uint32_t group_size;
    uint32_t format_ids[kTrellMaxOutputs];  // host order
    TrellInterfaceOutputSetUp outputs[kTrellMaxOutputs];
};

struct TrellSamplingWindow {
    int selected;
    int blink_counter;
    // Corners in 1/256 pixel of the mapping space: top-left, top-right,
    // bottom-right, bottom-left of the unrotated window.
    int x0, y0, x1, y1, x2, y2, x3, y3;
    TrellDeviceSetUp setup;
};

struct TrellPoint {
    uint32_t x;
    uint32_t y;
};

// A node's 2D geometry in host order: the message head followed by `count` points.
struct Trell2DGeometry {
    uint32_t length;
    uint32_t id;
    uint32_t count;
    TrellPoint* points() { return reinterpret_cast<TrellPoint*>(this + 1); }
    const TrellPoint* points() const { return reinterpret_cast<const TrellPoint*>(this + 1); }
};
static_assert(sizeof(Trell2DGeometry) == 12, "geometry head is 12 bytes");

struct BufferGeometry {
    int32_t width;           // pixels per row of the node's buffer
    int32_t height;          // rows
    int32_t num_windows;     // windows sharing the buffer
    int32_t split;           // 1 bands of rows, 0 blocks of columns
    int32_t bits_per_pixel;  // of the node
    int32_t white_mode;      // 0, 1, 2
    int32_t num_channels;
    int32_t channel_map[6];
    int32_t rotation;
    int32_t horizontal_flip;
    int32_t vertical_flip;
    int32_t selected;
    int32_t blink_counter;
    int32_t x0, y0, x1, y1, x2, y2, x3, y3;
};
static_assert(sizeof(BufferGeometry) == 26 * 4, "BufferGeometry is 26 int32");

struct TrellInterface {
    int selected;
    int socket;
    int replies;
    sockaddr_in broadcast;
    sockaddr_in address;
    uint32_t mask;  // network order
};

struct TrellOutputState {
    uint32_t width;
    uint32_t height;
    uint32_t format_id;
};

struct TrellDevice {
    uint8_t* reply_;  // owned copy of the last accepted discovery reply, network order
    int sampling_type_;
    Trell2DGeometry* geometry_2d_;
    uint8_t* formats_record_;
    uint8_t* outputs_record_;
    int firmware_checked_;
    uint32_t dropped_frames_[4];
    TrellOutputState outputs_[kTrellMaxOutputs];
    sockaddr_in address_;
    int ip_state_;
    int reply_size_;
    int interface_index_;
    int last_broadcast_reply_;
    int first_seen_cycle_;
    int socket_;
    int send_errors_;
    int connection_count_;
    int assignment_count_;
    int connect_per_frame_;
    int reconnect_;
    int buffers_sent_;
    int bits_per_pixel_;
    int white_mode_;
    int num_channels_;
    int channel_map_[6];
    uint8_t* pixel_buffers_[kTrellMaxBuffers];
    int num_windows_;
    int horizontal_split_;
    TrellSamplingWindow windows_[kTrellMaxWindows];

    // The decoded form of reply_ (host order), refreshed with every accepted reply.
    trellnet::DiscoveryReply reply_info_;
    // Bytes allocated for each pixel buffer, so that no frame writes past one.
    uint32_t pixel_buffer_sizes_[kTrellMaxBuffers];
    // The unsent tail of a pixel message whose send was partial; it is finished
    // before the frame's "present" goes and before the node gets another frame,
    // so that the stream keeps its framing. pending_frames_ counts the frame calls
    // the node has held the present back.
    const uint8_t* pending_data_;
    int pending_length_;
    int pending_frames_;
    // Sends that ended part way, and frames held back because the node was behind.
    int partial_sends_;
    int skipped_frames_;
    // The node was sent pixels of the frame whose "present" has not gone yet, and
    // its connection is to end once that present has gone (a node that takes one
    // connection per frame).
    int in_frame_;
    int close_after_present_;
    // A connection being made without waiting: the socket (0 when none) and when
    // it was started (monotonic microseconds). It becomes socket_ once made.
    int connecting_socket_;
    int64_t connect_started_;
    // A firmware update in progress: the next chunk to build, and the part of the
    // current chunk not yet on the wire. Pixels wait until the update is over.
    int firmware_active_;
    uint32_t firmware_next_chunk_;
    uint32_t firmware_chunk_sent_;
    int firmware_stalled_frames_;
    uint8_t firmware_mode_;
    // The assembled message of a multi-output node (its unsent tail may be pending).
    uint8_t* segments_block_;
    uint8_t firmware_chunk_[trellnet::kFirmwareChunkSize];
    // Decoded forms of outputs_record_ and formats_record_ (checked when stored).
    trellnet::OutputsRecord outputs_info_;
    trellnet::FormatsRecord formats_info_;
    // The node is past the server's pixel budget (and was logged once for it).
    int over_budget_;
    // The highest firmware version the node ever reported (major << 16 | minor
    // << 8 | revision): a later reply claiming less is not believed.
    uint32_t firmware_reported_version_;
};
