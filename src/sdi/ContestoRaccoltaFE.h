#pragma once

#include "common/Currency.h"
#include "sdi/RecordFattura.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the steps of one e-invoice's gathering share, so that each table is
// read once: the rows of the invoice's VAT detail (their e-invoice amounts
// kept here as the steps fill them, and written back once), the company's
// VAT codes and the exemption references looked up. The steps run inside
// the gathering's transaction; nothing else writes those rows meanwhile.
namespace mFatturaElettronica {

// One row of FattureEmesseDettaglioIva as the steps read it.
struct RigaDettaglioIvaFE
{
    qint64 ID = 0;
    QString CodSiglaIva;      // as stored, "" when null
    QString SiglaRifilata;    // the same without the spaces at its ends (as SQL's trim)
    QString CodPianoDeiConti; // "" when null
    QString Assoggettamento;  // "" when null
    // Assoggettamento begins with "Totale importi" in any letter case (SQL's LIKE).
    bool lTotaleSimile = false;
    Currency Imponibile; // 0 when null
    Currency AliquotaIva;
    Currency Iva;
    // The stored values as the VAT summary reads them (COALESCE(.., 0), raw).
    qint64 nImponibileGrezzo = 0;
    qint64 nAliquotaGrezza = 0;
    qint64 nIvaGrezza = 0;
    qint64 nElettronicaGrezza = 0;
    // ImponibileElettronica: as read (0 when null), then as the steps set it.
    Currency Elettronica;
    bool lAssegnata = false; // set by a step: written back when the stored value differs
    Currency ElettronicaScritta;
    bool lScrittaIntera = false; // the stored value is an integer (not null, not a real)
    int nOrdineSigla = 0;        // place in the order by CodSiglaIva (its collation), ID
    int nOrdineRiepilogo = 0;    // place in the VAT summary's order: code (NOCASE, "" for null), rate, ID
};

// A VAT code of the company as the gathering reads it.
struct SiglaIvaFE
{
    bool trovata = false;
    Currency Aliquota;
    QString NuovaNatura;
    QString AswTipoEsenzione;
};

class ContestoRaccolta
{
public:
    ContestoRaccolta(std::shared_ptr<tqGestioneTabelle::Connessione> db, qint32 IDFatturaEmessa);

    const std::shared_ptr<tqGestioneTabelle::Connessione> &Db() const { return m_db; }
    qint32 IDFatturaEmessa() const { return m_idFattura; }

    // The VAT detail rows of the invoice in ID order, read at the first call.
    std::vector<RigaDettaglioIvaFE> &Dettaglio();
    // Every row's e-invoice amount set to 0 (the start of a generation).
    void AzzeraElettronica();
    // The e-invoice amounts set by the steps, written to the rows whose
    // stored value differs (one UPDATE by ID each).
    void ScriviElettronica();

    // The first code by ID whose Codice, without its end spaces, equals
    // cCodice regardless of the letter case of ASCII letters (SQL:
    // trim(Codice) = ? COLLATE NOCASE), each looked up once.
    SiglaIvaFE Sigla(const QString &cCodice);
    // Reads in one query the codes of the list not known yet.
    void PreparaSigle(const QStringList &codici);
    // RiferimentoAswCodIva, each code read once.
    QString Riferimento(const QString &cAswCod);

    // The pension-fund amounts of the issued invoice, when the gathering
    // read them with the invoice: the funds' step does not read them again.
    struct ImportiCasse
    {
        Currency Cassa1, Cassa2, ImponibileCassa1, ImponibileCassa2;
    };
    std::optional<ImportiCasse> Casse;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_db;
    qint32 m_idFattura;
    std::optional<std::vector<RigaDettaglioIvaFE>> m_dettaglio;
    QHash<QString, SiglaIvaFE> m_sigle;
    QHash<QString, QString> m_riferimenti;
};

// The steps of the gathering on a shared context (RaccogliDatiFatturaEScriviImponibili); the
// functions of the same name on a connection run one alone.
void RaccogliLinee(ContestoRaccolta &ctx, RecordFattura &r);
void RaccogliCassePrevidenziali(ContestoRaccolta &ctx, RecordFattura &r);
void RaccogliRiepilogo(ContestoRaccolta &ctx, RecordFattura &r);

// Equal as SQLite's NOCASE compares: ASCII letters without regard to case,
// every other character exactly.
bool UgualiNocase(const QString &a, const QString &b);

} // namespace mFatturaElettronica
