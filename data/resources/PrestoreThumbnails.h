#pragma once
// The thumbnails that ship inside the app: the file name of the server address
// each one stands for, and the name of its resource under "Prestore/". The
// pre-stored texture service looks them up; the content generator makes them.

namespace data {

struct PrestoreThumbnail {
  const char* file;
  const char* resource;
};

inline constexpr PrestoreThumbnail kPrestoreThumbnails[] = {
    {"a7c44d00716b47b8f353eddec25fb954f16097b3.jpg", "a7c44d00716b47b8f353eddec25fb954f16097b3"},
    {"781f4d3e0bdcdb43b4b6c91e42a76bbbe906eae1.jpg", "781f4d3e0bdcdb43b4b6c91e42a76bbbe906eae1"},
    {"932d58367a2f41d2e10644c0483f9d7fc832b3b0.png", "932d58367a2f41d2e10644c0483f9d7fc832b3b0"},
    {"07020b99447e9e6f950d6443e44bfe39e5979e83.png", "07020b99447e9e6f950d6443e44bfe39e5979e83"},
    {"240552845e7e33e69c6748ccd6b08f620bf77b4d.png", "240552845e7e33e69c6748ccd6b08f620bf77b4d"},
    {"0d09b488bc7c1035d5c26faaacb663fffe20a142.jpg", "0d09b488bc7c1035d5c26faaacb663fffe20a142"},
    {"cdf346a0fd37c5bbc34d3810cbf48e0c0be84429.jpg", "cdf346a0fd37c5bbc34d3810cbf48e0c0be84429"},
    {"be5ffb3867d5431f8aa5ce1a89aab68068f04059.jpg", "be5ffb3867d5431f8aa5ce1a89aab68068f04059"},
    {"e8401d0c030f340788a649c6f7f029efa2b363c6.jpg", "banner-1"},
};

}  // namespace data
