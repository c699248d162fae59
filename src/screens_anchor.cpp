// Keeps the screens library non-empty before any screen exists.
namespace quorvane { void screensAnchor() {} }
