#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The search of e-invoice files by a piece of their text, without widgets:
// the plain ".xml" files of a folder first, then the signed ".xml.p7m" ones,
// each read through the shared document reader; a hit is copied into the
// target folder and the caller is asked whether to go on.
namespace RicercaFattureElettroniche {

// Biggest file read (a larger one is no hit).
constexpr qint64 DimensioneMassima = 64LL * 1024 * 1024;

inline const QString MessaggioDatiMancanti = QStringLiteral("Inserire cartelle e/o criterio!");
inline const QString MessaggioCartelleUguali =
    QStringLiteral("La cartella di destinazione deve essere diversa dalla cartella di origine!");
inline const QString NessunFileTrovato = QStringLiteral("Nessun file trovato!");

// The question after a hit, and after a stop request.
QString DomandaTrovato(const QString &nome);
QString DomandaInterrotta();

// "" when the search may start, else the refusal: a folder or the criterion
// missing, or the same folder twice.
QString Verifica(const QString &origine, const QString &destinazione, const QString &criterio);

// True when the criterion occurs in the document's text turned to capitals.
[[nodiscard]] bool Corrisponde(const QString &documento, const QString &criterio);

struct Richiesta
{
    QString origine;      // ending in "/"
    QString destinazione; // ending in "/"
    QString criterio;     // in capitals, as typed
    // A hit was copied: shown to the user; false ends the search.
    std::function<bool(const QString &nome)> trovato;
    // Between two files: true when a stop was asked (and clears it).
    std::function<bool()> fermata;
    // After a stop request: false ends the search.
    std::function<bool()> continuaDopoFermata;
    // Between files: lets the message loop run.
    std::function<void()> attesa;
};

struct Esito
{
    QStringList trovati;
    bool completata = true; // both passes ran to their end
    QStringList copieNonRiuscite;
};

Esito Cerca(const Richiesta &richiesta);

} // namespace RicercaFattureElettroniche
