#pragma once

#include "common/Currency.h"
#include "printing/DocumentoStampa.h"

#include <QString>

class cMotoreStampa;

// The company values that the layouts with contributions and withholdings
// print: a label is printed only while its rate is not 0.
struct RitenuteAzienda
{
    Currency nAlqCassa1, nAlqCassa2, nAlqAR;
    QString cCassa1, cCassa2, cAltraRitenuta; // short descriptions of the fund types and of the other withholding

    // The values cached for the company in line.
    static RitenuteAzienda AziendaInLinea();
};

// The page of an issued document or pro-forma on a print job: page header
// (logo, addressee, title line, codes, column captions), page footer (VAT
// summary, totals, company footer, pro-forma notice), body (first line,
// document lines, customer notes) and the placeholders the footer shows
// with their final values. One core lays out the four layouts; each layout
// is a table of what differs (places, sizes and switches, see Disposizione
// in the source).
class LayoutFattura
{
public:
    enum class Tipo {
        Semplice,          // one document, without contributions and withholdings
        Ritenute,          // one document, with contributions and withholdings
        LottoSemplice,     // many documents on one job, plain
        LottoProfessionale // many documents on one job, with contributions and withholdings
    };
    struct Disposizione;

    // The job's owner, orientation, start and font name are the caller's; the
    // layout works on the job from its page template on. lEmessa: issued
    // documents (false: pro-formas); cLogo: the logo's file, "" none.
    LayoutFattura(cMotoreStampa &stampa, Tipo tipo, bool lEmessa, const StampaDocumenti::AziendaStampa &azienda,
                  const RitenuteAzienda &ritenute, const QString &cLogo);

    // One document on the job, from the page template to the close: cTitolo
    // is its title, nTipoNumero the kind of its number suffix (1, or -1 for
    // credit notes). False when the job did not start (nothing printed, no
    // close).
    bool StampaDocumento(const StampaDocumenti::DocumentoStampa &doc, const QString &cTitolo, qint16 nTipoNumero,
                         const QString &cTitoloLavoro);

    // A batch: the page template and the start of the job for nDocumenti
    // documents (false: the job did not start), then each document in turn,
    // each ending with FineDocumento. The caller polls the cancel, gives the
    // progress and closes the job.
    bool AvviaLotto(const QString &cTitoloLavoro, int nDocumenti);
    void DocumentoLotto(const StampaDocumenti::DocumentoStampa &doc, const QString &cTitolo, qint16 nTipoNumero);

private:
    void Modello(const StampaDocumenti::DocumentoStampa *doc, const QString &cTitolo, qint16 nTipoNumero);
    void Intestazione(const StampaDocumenti::DocumentoStampa &doc, const QString &cTitolo, qint16 nTipoNumero);
    void Piede(const QString &cSuffissoIva);
    void RiepilogoIva(double dy);
    void TotaliSemplici(const QString &cSuffissoIva);
    void TotaliRitenute();
    void TestiPiede();
    void AvviaCorpo();
    void Corpo(const StampaDocumenti::DocumentoStampa &doc, const QString &cTitolo, qint16 nTipoNumero);
    void Riga(const StampaDocumenti::RigaStampa &riga);
    void Note(const StampaDocumenti::DocumentoStampa &doc);
    void Azzera();
    void ValoriPiede();
    void ValoriTotali(const StampaDocumenti::DocumentoStampa &doc);
    void ValoriIva(const StampaDocumenti::DocumentoStampa &doc);
    void Celle(const QString &cPrima);

    cMotoreStampa &m_stampa;
    const Disposizione &m_d;
    bool m_lEmessa;
    const StampaDocumenti::AziendaStampa &m_azienda;
    RitenuteAzienda m_ritenute;
    QString m_cLogo;
    int m_avanzamento = 0;
};
