# SPDX-License-Identifier: GPL-3.0-or-later
# Bundle information keys: build-time constants. An empty value means the key is absent.
set(ZephraDistributionChannel "" CACHE STRING "Distribution channel: direct or appstore (empty: absent, read as direct)")
set(ZephraUpdateFeedURL "" CACHE STRING "Update feed address, https only (empty: absent, no feed check)")
set(ZephraAnalyticsBaseURL "https://analytics.zephra.invalid/" CACHE STRING
  "Analytics service base address, https only (empty: absent, the built-in default)")
set(CFBundleShortVersionString "${PROJECT_VERSION}" CACHE STRING "Short version (empty: absent)")
set(CFBundleVersion "1" CACHE STRING "Build version (empty: absent)")
set(CFBundleIdentifier "com.sorvane.Zephra" CACHE STRING "Application identifier (empty: absent)")
set(ZephraSupportEmail "support@zephra.invalid" CACHE STRING "Address the feedback sheet writes to")

# The values reach the code as one generated header, zephra/bundle_info_values.h, on the include
# path of every target; only the files that include it are rebuilt when a value changes.
set(zephra_bundle_info_dir ${PROJECT_BINARY_DIR}/generated)
set(zephra_bundle_info_content "// Generated from cmake/ZephraBundleInfo.cmake: the build's bundle information keys.\n#pragma once\n\nnamespace sorvane::bundle_values {\n")
foreach(key ZephraDistributionChannel ZephraUpdateFeedURL ZephraAnalyticsBaseURL
            CFBundleShortVersionString CFBundleVersion CFBundleIdentifier ZephraSupportEmail)
  string(APPEND zephra_bundle_info_content "inline constexpr const char* ${key} = R\"zephra(${${key}})zephra\";\n")
endforeach()
string(APPEND zephra_bundle_info_content "}  // namespace sorvane::bundle_values\n")
file(CONFIGURE OUTPUT ${zephra_bundle_info_dir}/zephra/bundle_info_values.h CONTENT "${zephra_bundle_info_content}")
include_directories(${zephra_bundle_info_dir})
