// The installation's settings of the web service: its addresses and the keys of its cipher.
// They live in a file of the user data folder that only its owner may read, never in the
// program. Without a usable file the service is not configured and no request reaches the
// network.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class WebServiceSettings {
 public:
  // Reads the settings file of the folder. A missing file gives unconfigured settings; a file
  // that others may read or write, or in a folder that others may write, is refused with a
  // diagnostic (its keys are not used).
  static WebServiceSettings load(TextView userDataFolder);
  // "key=value" lines; unknown keys are ignored.
  static WebServiceSettings parse(TextView text);

  // The three exchange addresses are https (plain http only to a loopback host) and the
  // exchange key makes a cipher key.
  bool configured() const;

  Text primaryAddress;
  Text defaultAddress;
  Text formAddress;
  // The start of the service's own plain pages; fetches go to its host only.
  Text baseAddress;
  Text exchangeKey;
  // The key of the remembered credentials; empty: nothing is remembered.
  Text credentialsKey;
  // A cipher setting that names a transformation other than ours leaves the service unused.
  bool cipherAccepted = true;
};

}  // namespace vexnor
