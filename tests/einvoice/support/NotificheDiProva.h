#pragma once

#include <QString>

// SdI notifications written by the tests, one per kind ("RC", "NS", "MC",
// "NE", "MT", "EC", "SE", "DT", "AT"), as SdI sends them: the root in the
// messages namespace under a prefix, its elements without one, and (all but
// the metadata file, which has none) an enveloped ds:Signature that is
// structurally complete (no real signature), its prefix declared on the root.
// Valid against the notification schema.
namespace NotificheDiProva {

// The nine kinds, in the order of the file-name markers.
QStringList Sigle();
// The root element of the kind ("RicevutaConsegna" for "RC").
QString Radice(const QString &sigla);
// The whole document, with its XML declaration.
QString Notifica(const QString &sigla, const QString &identificativo = QStringLiteral("123456789"));
// The name SdI gives it: "IT01234567890_abcde_RC_001.xml".
QString NomeFile(const QString &sigla);

} // namespace NotificheDiProva
