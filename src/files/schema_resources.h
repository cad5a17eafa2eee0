#pragma once
// The three schemas of the file formats, kept inside the program and named by
// the namespace "x-schema:res://tarnex32.exe/" + the schema's file name.

#include <optional>
#include <string>
#include <string_view>

#include "files/xml_schema.h"

namespace tw {

inline constexpr std::string_view kSchemaNamespacePrefix = "x-schema:res://tarnex32.exe/";
inline constexpr std::string_view kListSchemaName = "listschema.xml";
inline constexpr std::string_view kMatchSchemaName = "matchschema.xml";
inline constexpr std::string_view kStyleSchemaName = "styleschema.xml";

// The schema's text, or nothing for an unknown name.
std::optional<std::string_view> SchemaResourceText(std::string_view name);
// The schema, read once; null for an unknown name.
const XmlSchema* SchemaResource(std::string_view name);
// "x-schema:res://tarnex32.exe/" + name.
std::string SchemaNamespace(std::string_view name);

}  // namespace tw
