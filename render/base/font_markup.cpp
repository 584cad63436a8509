#include "render/base/font_markup.h"

#include <algorithm>
#include <utility>

#include "script/rendering/render_context.h"

namespace vorta {

FontMarkupSettings FontMarkupSettingsOf(const RenderContext* c) {
  FontMarkupSettings s;
  s.braceOpen = c->braceOpen;
  s.braceClose = c->braceClose;
  s.nbsp = c->nbsp;
  s.faceNames = c->run.faceNames;
  s.faceNameCount = c->run.faceNameCount;
  const std::uint32_t flags[7] = {c->flags1, c->flags2, c->flags3, c->flags4, c->flags5, c->flags6, c->flags7};
  std::copy(flags, flags + 7, s.flags);
  s.css3Features = c->css3Features;
  s.charset = c->charset;
  s.preserveTabs = c->preserveTabs;
  s.forceFontSize = c->forceFontSize;
  s.forceFontFace = c->forceFontFace;
  s.forceFontColor = c->forceFontColor;
  s.dataFlags = c->dataFlags;
  s.exportCollection = c->run.exportCollection;
  std::copy(c->fontSizeThresholds, c->fontSizeThresholds + 6, s.fontSizeThresholds);
  return s;
}

const FontMarkup* FontMarkupCache::Find(const RenderContext* c, const FontMarkupKey& key) {
  const FontMarkupSettings now = FontMarkupSettingsOf(c);
  if (!(now == settings_)) {
    made_.clear();
    settings_ = now;
    return nullptr;
  }
  const auto found = made_.find(key);
  return found != made_.end() ? &found->second : nullptr;
}

void FontMarkupCache::Keep(const FontMarkupKey& key, FontMarkup markup) { made_[key] = std::move(markup); }

}  // namespace vorta
