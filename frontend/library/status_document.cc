/*
 * Both readers fetch the status through WN_GetStatus and the shared document readers; the second
 * one also adds a failure line for a failed read or a failed parse.
 */
#include "frontend/library/status_document.h"

#include "wirenestdk.h"

DocumentReading ReadStatusDocument(Json::Value* document) {
  return ReadLibraryDocument(WN_GetStatus, document);
}

bool ReadStatusOrPrintError(Json::Value* document) {
  return ReadLibraryDocumentOrPrint(WN_GetStatus, "ERROR: Unable to read status from library",
                                    "ERROR: Unable to parse status json", document);
}
