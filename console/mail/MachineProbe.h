#pragma once
// The machine facts of the support report: processor, drives, memory, page file and the first
// network adapter's address from a NetBIOS adapter-status query.
#include "console/mail/SupportMessage.h"

namespace mail {

MachineFacts ProbeMachine();

}  // namespace mail
