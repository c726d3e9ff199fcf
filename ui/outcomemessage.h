#pragma once

#include "device/deviceoutcome.h"

class ListIni;
class MessageHost;

// Shows how a device operation ended, as MessageFor says: a message box or the status bar.
void ShowOutcome(MessageHost &host, const ListIni &texts, DeviceOperation operation, const OperationResult &result);
