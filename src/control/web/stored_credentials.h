// The web-service account remembered between runs: the user name and password, URL-encoded,
// enciphered under the installation's credentials key and written after a marker to a file
// of the user data folder that only its owner may read. Never in the clear.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct WebAccount;

class StoredCredentials {
 public:
  StoredCredentials() = delete;

  // Fills the account's user name and password from the file of the folder: always with
  // force, otherwise only while no user name is set. A missing, short or unreadable file, or
  // one that does not decipher, changes nothing. Last, line breaks and the stripped text leave
  // both fields.
  static void load(WebAccount& account, TextView userDataFolder, TextView credentialsKey, bool force);

  // The file's text for this account; the empty text when the key is unusable.
  static Text fileText(TextView credentialsKey, TextView name, TextView password);

  // Replaces the credentials file of the folder (mode 0600); false when there is no usable key
  // or it could not be written.
  static bool save(TextView userDataFolder, TextView credentialsKey, TextView name, TextView password);
};

}  // namespace vexnor
