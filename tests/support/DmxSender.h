#pragma once

// Sends DMX levels to an olad through OLA's streaming client, as a lighting
// desk or a DMX input would feed it. One sender is one source: olad merges
// several sources of a universe by the highest level, so a test that lowers
// a level keeps sending from the same sender. Header only: the test program
// links libola.

#include <ola/DmxBuffer.h>
#include <ola/client/StreamingClient.h>

#include <cstdint>
#include <memory>
#include <vector>

class DmxSender {
public:
    explicit DmxSender(uint16_t port) {
        ola::client::StreamingClient::Options options;
        options.auto_start = false;  // the test's own olad, never one OLA starts
        options.server_port = port;
        client = std::make_unique<ola::client::StreamingClient>(options);
    }
    ~DmxSender() { client->Stop(); }
    DmxSender(const DmxSender&) = delete;
    DmxSender& operator=(const DmxSender&) = delete;

    bool connect() { return client->Setup(); }

    // One frame: the levels of channels 1 to levels.size().
    bool send(unsigned universe, const std::vector<uint8_t>& levels) {
        ola::DmxBuffer frame(levels.data(), static_cast<unsigned>(levels.size()));
        return client->SendDmx(universe, frame);
    }

private:
    std::unique_ptr<ola::client::StreamingClient> client;
};
