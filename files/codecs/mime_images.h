// The images of a MIME message as the message reader hands them to the
// HTML import, in place of the message's image references.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace vorta {

// One image, in message order. Every text and the bytes are heap blocks of
// their own, freed with the list.
struct MimeImageNode {
  std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  std::uint16_t kind = 0;  // 1 GIF, 2 JPEG, 3 PNG
  std::uint32_t fromAttachment = 0;
  char* contentId = nullptr;       // between "<" and ">" of Content-ID
  char* attachmentName = nullptr;  // an attached body's object name, in the platform set
  char* secondName = nullptr;      // that name as stored when it differs, else the Content-ID value
  MimeImageNode* next = nullptr;
};

constexpr std::uint16_t kMimeImageGif = 1;
constexpr std::uint16_t kMimeImageJpeg = 2;
constexpr std::uint16_t kMimeImagePng = 3;

inline void FreeMimeImageList(MimeImageNode* head) {
  while (head != nullptr) {
    MimeImageNode* next = head->next;
    std::free(head->data);
    std::free(head->contentId);
    std::free(head->attachmentName);
    std::free(head->secondName);
    std::free(head);
    head = next;
  }
}

}  // namespace vorta
