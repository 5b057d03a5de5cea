// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in articles of the community view.
#include <vector>

#include "core/models/community_article.h"

namespace sorvane {

struct CommunityContent {
    CommunityContent() = delete;

    static const std::vector<CommunityArticle>& articles();
};

}  // namespace sorvane
