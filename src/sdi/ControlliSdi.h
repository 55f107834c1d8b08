#pragma once

// The content checks the exchange system (SdI) makes on a FatturaPA file
// (its codes of the 00400 family), made here on every e-invoice file before
// it is written or put in a send package: a file that breaks one would pass
// the schema and be rejected after sending. The checks are those that the
// file alone decides: on VAT rates, natures and chargeability, withholding,
// pension funds, discounts, the VAT summary and the line totals, the
// routing of the header, the document's number and dates, and the parties
// that a document type admits. Those that need the exchange system's own
// registers or the day it receives the file (a duplicate of an invoice sent
// before, a date after the reception, a VAT number unknown to the tax
// registry) are not made here.
//
// Each check is a pure function of the parsed document: it returns one text
// per fault, naming the body, the line or block and the values found (none:
// the document passes). The checks look at each FatturaElettronicaBody on
// its own, as the exchange system does with a batch, and at the header
// shared by them. An element a check needs that the document lacks is left
// to the schema check: the check does not judge it.
//
// Amounts are read exactly, to the 8 decimals the schema allows. A document
// that cannot be parsed, or holds no body, breaks none of these checks (the
// schema check tells what is wrong with it).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <compare>
#include <memory>
#include <optional>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace ControlliSdi {

// A decimal of the document, exact to 8 decimals.
class Decimale
{
public:
    static constexpr qint64 Scala = 100000000;

    constexpr Decimale() = default;
    // "-12.5", "22.00", "0.12345678"; nullopt for anything else (more than 8 decimals included).
    static std::optional<Decimale> daTesto(const QString &testo);
    static constexpr Decimale daGrezzo(qint64 v)
    {
        Decimale d;
        d.m_v = v;
        return d;
    }

    qint64 grezzo() const { return m_v; }
    bool isZero() const { return m_v == 0; }
    Decimale assoluto() const { return daGrezzo(m_v < 0 ? -m_v : m_v); }
    Decimale operator+(Decimale o) const { return daGrezzo(m_v + o.m_v); }
    Decimale operator-(Decimale o) const { return daGrezzo(m_v - o.m_v); }
    Decimale &operator+=(Decimale o)
    {
        m_v += o.m_v;
        return *this;
    }
    auto operator<=>(const Decimale &) const = default;

    // The product, rounded half away from zero to 8 decimals.
    Decimale per(Decimale o) const;
    // this × aliquota / 100, rounded likewise.
    Decimale percento(Decimale aliquota) const;

    // At least 2 decimals, no trailing zeros past them ("22.00", "99.9999").
    QString testo() const;

private:
    qint64 m_v = 0;
};

// A FatturaPA document parsed (or a fragment holding FatturaElettronicaBody
// elements), as every outside document is: no network, no DTD, no entity.
class DocumentoSdi
{
public:
    explicit DocumentoSdi(const QByteArray &xml);
    // A document parsed already (null: none), read and never freed here.
    explicit DocumentoSdi(_xmlDoc *doc);
    ~DocumentoSdi();
    DocumentoSdi(const DocumentoSdi &) = delete;
    DocumentoSdi &operator=(const DocumentoSdi &) = delete;

    bool valido() const { return m_doc != nullptr; }

    // The nodes the XPath selects, from the root or from the given node, in document order.
    std::vector<_xmlNode *> nodi(const QString &percorso, _xmlNode *contesto = nullptr) const;
    static QString testo(_xmlNode *n);
    // The text of the first child element of that name; nullopt when there is none.
    static std::optional<QString> figlio(_xmlNode *n, const char *nome);
    // The value of the root element's attribute; nullopt when there is none.
    std::optional<QString> attributoRadice(const char *nome) const;

private:
    _xmlDoc *m_doc;
    bool m_proprio = true; // parsed here, freed with the object
};

// What the checks read of one body.
struct ScontoMaggiorazione
{
    bool sconto = true; // SC; MG false (any other Tipo counts as SC)
    std::optional<Decimale> percentuale;
    std::optional<Decimale> importo;
};
struct LineaSdi
{
    QString numero; // NumeroLinea as written
    std::optional<Decimale> quantita;
    Decimale prezzoUnitario;
    std::vector<ScontoMaggiorazione> sconti;
    Decimale prezzoTotale;
    Decimale aliquota;
    std::optional<QString> natura;
    bool ritenuta = false; // Ritenuta = SI
};
struct CassaSdi
{
    QString tipo;
    Decimale contributo; // ImportoContributoCassa
    Decimale aliquota;
    std::optional<QString> natura;
    bool ritenuta = false;
};
struct RiepilogoSdi
{
    Decimale aliquota;
    std::optional<QString> natura;
    Decimale arrotondamento; // 0 when absent
    Decimale imponibile;
    Decimale imposta;
    std::optional<QString> esigibilita; // EsigibilitaIVA
};
struct CorpoSdi
{
    int numero = 0; // 1 for the first body
    // DatiGeneraliDocumento as written ("" when missing).
    QString tipoDocumento;
    QString data;
    QString numeroDocumento;
    int blocchiRitenuta = 0;
    std::vector<ScontoMaggiorazione> sconti; // of the document
    QStringList dateCollegate;               // DatiFattureCollegate/Data as written
    std::vector<LineaSdi> linee;
    std::vector<CassaSdi> casse;
    std::vector<RiepilogoSdi> riepiloghi;
    // Amounts that are missing or not numbers where a check needs one.
    QStringList illeggibili;
};
std::vector<CorpoSdi> Corpi(const DocumentoSdi &d);

// A party of the header (CedentePrestatore or CessionarioCommittente).
struct SoggettoSdi
{
    bool presente = false;        // the element is there
    bool conIdFiscaleIva = false; // DatiAnagrafici/IdFiscaleIVA
    QString idPaese;              // its IdPaese and IdCodice as written
    QString idCodice;
    bool conCodiceFiscale = false; // DatiAnagrafici/CodiceFiscale
};
// What the checks read of the header ("" for what is missing).
struct TestataSdi
{
    QString versione; // the root's attribute
    QString formatoTrasmissione;
    QString codiceDestinatario;
    std::optional<QString> pecDestinatario;
    SoggettoSdi cedente;
    SoggettoSdi cessionario;
};
TestataSdi Testata(const DocumentoSdi &d);

// The document as the checks read it: its header and its bodies.
struct FatturaSdi
{
    TestataSdi testata;
    std::vector<CorpoSdi> corpi;
};
FatturaSdi Leggi(const DocumentoSdi &d);

// The checks, by their code in the exchange system's list.
QStringList Controllo00400(const FatturaSdi &f);
QStringList Controllo00401(const FatturaSdi &f);
QStringList Controllo00409(const FatturaSdi &f);
QStringList Controllo00411(const FatturaSdi &f);
QStringList Controllo00413(const FatturaSdi &f);
QStringList Controllo00414(const FatturaSdi &f);
QStringList Controllo00415(const FatturaSdi &f);
QStringList Controllo00417(const FatturaSdi &f);
QStringList Controllo00418(const FatturaSdi &f);
QStringList Controllo00419(const FatturaSdi &f);
QStringList Controllo00420(const FatturaSdi &f);
QStringList Controllo00421(const FatturaSdi &f);
QStringList Controllo00422(const FatturaSdi &f);
QStringList Controllo00423(const FatturaSdi &f);
QStringList Controllo00424(const FatturaSdi &f);
QStringList Controllo00425(const FatturaSdi &f);
QStringList Controllo00426(const FatturaSdi &f);
QStringList Controllo00427(const FatturaSdi &f);
QStringList Controllo00428(const FatturaSdi &f);
QStringList Controllo00429(const FatturaSdi &f);
QStringList Controllo00430(const FatturaSdi &f);
QStringList Controllo00437(const FatturaSdi &f);
QStringList Controllo00438(const FatturaSdi &f);
QStringList Controllo00443(const FatturaSdi &f);
QStringList Controllo00444(const FatturaSdi &f);
QStringList Controllo00445(const FatturaSdi &f);
QStringList Controllo00471(const FatturaSdi &f);
QStringList Controllo00472(const FatturaSdi &f);
QStringList Controllo00473(const FatturaSdi &f);
QStringList Controllo00474(const FatturaSdi &f);
QStringList Controllo00475(const FatturaSdi &f);
QStringList Controllo00476(const FatturaSdi &f);

struct Controllo
{
    QString codice;
    QString descrizione; // the wording of the exchange system's list
    QString motivo;      // what is wrong, as the user reads it
    QStringList (*verifica)(const FatturaSdi &);
};
// Every check above, in code order.
const std::vector<Controllo> &Controlli();

// A fault of a document: the check it breaks and where, with its values.
struct Difetto
{
    QString codice;
    QString motivo;
    QString dettaglio;
    bool operator==(const Difetto &) const = default;
};
// Every fault of the document (the checks in code order); none when it
// passes, cannot be parsed or holds no body. A body with an amount that
// cannot be read is not judged.
std::vector<Difetto> Verifica(const QByteArray &xml);
// The same for a document parsed already by XmlSicuro::Analizza (null: one
// that could not be parsed), as the generation hands it on from its schema
// check.
std::vector<Difetto> Verifica(_xmlDoc *doc);

// The refusal of a document, one line per fault ending in CR LF:
// "La fattura n. 12 del 16/12/2026 non può essere inviata al Sistema di
// Interscambio: <motivo> (<dettaglio>) (codice 00421)". numero: the number
// with its suffix; data: "dd/mm/yyyy" (left out when "").
QString TestoRifiuto(const QString &numero, const QString &data, const std::vector<Difetto> &difetti);

} // namespace ControlliSdi
