#pragma once

#include "core/backend_request.h"

namespace varnik::test {

// An answer's JSON text read back into a tree, for comparing in tests.
inline Reply tree_of(const Answer& answer) {
    if (!answer) {
        return Reply::failure(answer.error());
    }
    return answer.value().tree();
}

}  // namespace varnik::test
