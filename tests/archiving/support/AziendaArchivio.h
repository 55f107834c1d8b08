#pragma once

// A company for the digital-archiving tests: the e-invoice company (AziendaFE)
// with its name and VAT identifier in the session's cache, the side-menu
// pages and the two invoice stylesheets in the program folder, documents
// written in one line each (with, when asked, their FatturaPA file in the
// issued e-invoices folder and its register row), the invoice layouts
// replaced by a recorder that writes a small real PDF naming the document,
// the folder picker and the shell's open service scripted.

#include "support/AziendaFE.h"
#include "support/FattureDiProva.h"

#include "invoicing/ServiziFatturazione.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class AziendaArchivio : public AziendaFE
{
public:
    static constexpr const char *Nome = "ALFA SRL";
    static constexpr const char *IdCodice = "01234567890";

    AziendaArchivio();
    ~AziendaArchivio();

    // A customer of that code and name; returns its ID.
    qint32 cliente(qint64 codice, const QString &ragioneSociale);

    struct Doc
    {
        qint64 numero = 12;
        QDate data = QDate(2020, 3, 15);
        int segno = 1;
        int sezionale = 0;
        qint64 codRubrica = 42;
        Currency cassa2{};
        // Its e-invoice: the file written into FatturePA/ under nomeFile, and the register row.
        std::optional<FattureDiProva::Fattura> fe = std::nullopt;
        QString nomeFile = {}; // "": "IT01234567890_<numero>.xml"
    };
    // The FattureEmesse row (and its e-invoice); returns its ID.
    qint32 doc(const Doc &d);
    // A FatturaPA document of that number and date, for Doc::fe.
    static FattureDiProva::Fattura fattura(const QString &numero, const QString &data = QStringLiteral("2020-03-15"));

    // The layouts' calls, in order; each wrote "__ALLEGATO__.pdf" holding
    // "Documento <id> <titolo>" unless prima (run first) threw.
    QList<ServiziFatturazione::StampaDocumento> stampe;
    QStringList titoliStampati; // the session's DescrizioneDocumento at each call
    std::function<void(const ServiziFatturazione::StampaDocumento &)> prima;

    // A destination folder (made), ending in "/".
    QString destinazione() const;
    // The folder the picker answers next ("" gives up).
    QString sceltaCartella;
    // The addresses the shell was asked to open.
    QList<QUrl> aperti;
};
