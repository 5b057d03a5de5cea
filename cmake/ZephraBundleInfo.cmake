# Bundle information keys: build-time constants. An empty value means the key is absent.
set(ZephraDistributionChannel "" CACHE STRING "Distribution channel: direct or appstore (empty: absent)")
set(ZephraUpdateFeedURL "" CACHE STRING "Update feed address (empty: absent)")
set(ZephraAnalyticsBaseURL "" CACHE STRING "Analytics base address (empty: absent)")
set(CFBundleShortVersionString "${PROJECT_VERSION}" CACHE STRING "Short version (empty: absent)")
set(CFBundleVersion "1" CACHE STRING "Build version (empty: absent)")
