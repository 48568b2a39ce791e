#pragma once
// The CSS classes by which the rules know the rich-text editors of web pages.

#include <string_view>

namespace core::editorClasses {

// A Quill editor's editable area, and the class it carries while empty.
inline constexpr std::u16string_view quillEditor = u"ql-editor";
inline constexpr std::u16string_view quillBlank = u"ql-blank";
inline constexpr std::u16string_view proseMirror = u"ProseMirror";

}  // namespace core::editorClasses
