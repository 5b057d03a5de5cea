// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One built-in article of the community view.
#include <optional>
#include <string>

namespace sorvane {

struct CommunityArticle {
    std::string id;
    std::string title;
    std::string summary;
    std::string body;  // paragraphs separated by blank lines
    std::optional<std::string> author;
    std::string topic;

    friend bool operator==(const CommunityArticle&, const CommunityArticle&) = default;
};

}  // namespace sorvane
